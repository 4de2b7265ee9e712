// Reads XML property-list atlases. Anything malformed is reported once, naming the file and the line,
// and adds no frames.
#include "engine/render/SpriteFrameCache.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace engine {

namespace {

int lineOf(const std::string& content, ptrdiff_t offset) {
    int line = 1;
    for (ptrdiff_t i = 0; i < offset && i < ptrdiff_t(content.size()); ++i)
        if (content[size_t(i)] == '\n') ++line;
    return line;
}

// "{{x,y},{w,h}}" or "{x,y}": the numbers in order.
std::optional<std::vector<float>> numbers(const char* s, size_t want) {
    // Braces, commas and spaces are only skipped, not matched, so it is the count that decides:
    // "{{2,3},{4,5}}" gives 2, 3, 4, 5 and passes for `want` 4. An empty string gives no numbers
    // and fails for the 2 or 4 asked for here.
    std::vector<float> out;
    const char* p = s;
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '.') {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            // A lone "-" or "." leaves `end` at `p`, which would otherwise loop forever; a number
            // too large for a float comes back infinite and is refused too.
            if (end == p || !std::isfinite(v)) return std::nullopt;
            out.push_back(v);
            p = end;
        } else if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
            ++p;
        } else {
            return std::nullopt;
        }
    }
    if (out.size() != want) return std::nullopt;
    return out;
}

// The value node that follows <key>name</key> in a plist <dict>.
pugi::xml_node valueFor(const pugi::xml_node& dict, const char* name) {
    // The first key of that name wins. pugixml drops comments and whitespace-only text by default,
    // so the next sibling is the value element itself. A missing key gives a null node, which
    // callers test before falling back to another key.
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (std::string(k.child_value()) == name) return k.next_sibling();
    return {};
}

} // namespace

std::string SpriteFrameCache::keyFor(const std::string& plist) {
    // Keyed by the resolved path, so two spellings of one file share an entry. A name that
    // resolves to nothing, as content loaded from memory may have, is its own key.
    std::string full = FileUtils::getInstance().fullPathForFilename(plist);
    return full.empty() ? plist : full;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    // A null texture makes the loader find the image through the atlas's metadata or its file
    // name.
    return addSpriteFramesWithFile(plist, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const TexturePtr& texture) {
    auto content = FileUtils::getInstance().getStringFromFile(plist);
    if (!content) {
        warn("atlas not found: " + plist);
        return false;
    }
    return addSpriteFramesWithContent(*content, plist, texture);
}

bool SpriteFrameCache::addSpriteFramesWithContent(const std::string& content, const std::string& name,
                                                  TexturePtr texture) {
    pugi::xml_document doc;
    pugi::xml_parse_result res = doc.load_buffer(content.data(), content.size());
    // Returns false so that each check can warn and leave in one statement.
    auto fail = [&](const std::string& what, ptrdiff_t offset) {
        warn("malformed atlas " + name + " (line " + std::to_string(lineOf(content, offset)) + "): " + what);
        return false;
    };
    if (!res) return fail(res.description(), res.offset);
    pugi::xml_node root = doc.child("plist").child("dict");
    if (!root) return fail("no <plist><dict> at the top", 0);
    pugi::xml_node frames = valueFor(root, "frames");
    if (!frames || std::string(frames.name()) != "dict")
        return fail("no \"frames\" dictionary", root.offset_debug());

    if (!texture) {
        pugi::xml_node meta = valueFor(root, "metadata");
        std::string texName;
        // The best position known for the warning below: the root, then the metadata, then the
        // name's own node.
        ptrdiff_t at = meta ? meta.offset_debug() : root.offset_debug();
        if (meta) {
            pugi::xml_node n = valueFor(meta, "realTextureFileName");
            if (!n) n = valueFor(meta, "textureFileName");
            if (n) {
                texName = n.child_value();
                at = n.offset_debug();
            }
        }
        if (texName.empty()) {
            // With no name given, the image is taken to lie beside the atlas: "ui/hud.plist" gives
            // "ui/hud.png".
            texName = std::filesystem::path(name).replace_extension(".png").string();
        } else {
            // Image names are relative to the atlas's folder: "hud.png" in "ui/hud.plist" becomes
            // "ui/hud.png".
            auto dir = std::filesystem::path(name).parent_path();
            texName = dir.empty() ? texName : (dir / texName).string();
        }
        std::string error;
        if (textures_)
            texture = textures_->tryAddImage(texName, error);
        else
            error = "no texture cache is set";
        if (!texture) {
            warn("atlas " + name + " (line " + std::to_string(lineOf(content, at)) +
                 ") names an image that " + "cannot be loaded: " + error);
            return false;
        }
    }

    // Frames gather here and reach the cache only after the last one has passed, so a bad frame
    // halfway leaves `frames_` and `byFile_` untouched.
    std::vector<std::pair<std::string, SpriteFramePtr>> parsed;
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        std::string frameName = k.child_value();
        pugi::xml_node d = k.next_sibling();
        if (!d || std::string(d.name()) != "dict")
            return fail("frame \"" + frameName + "\" is not a dictionary", k.offset_debug());
        // Each value is looked up under two key names, the second only when the first is absent.
        // Only the rectangle is required.
        pugi::xml_node rectN = valueFor(d, "frame");
        if (!rectN) rectN = valueFor(d, "textureRect");
        pugi::xml_node offN = valueFor(d, "offset");
        if (!offN) offN = valueFor(d, "spriteOffset");
        pugi::xml_node rotN = valueFor(d, "rotated");
        if (!rotN) rotN = valueFor(d, "textureRotated");
        pugi::xml_node srcN = valueFor(d, "sourceSize");
        if (!srcN) srcN = valueFor(d, "spriteSourceSize");
        if (!rectN) return fail("frame \"" + frameName + "\" has no rectangle", d.offset_debug());
        auto r = numbers(rectN.child_value(), 4);
        if (!r || (*r)[0] < 0 || (*r)[1] < 0 || (*r)[2] < 0 || (*r)[3] < 0)
            return fail("frame \"" + frameName + "\" has a bad rectangle", rectN.offset_debug());
        auto f = std::make_shared<SpriteFrame>();
        f->texture = texture;
        // A property list writes a boolean as an element, <true/> or <false/>, so the node's name
        // is the value and it has no text.
        f->rotated = rotN && std::string(rotN.name()) == "true";
        // Rectangles are written unrotated (the frame's own width and height); stored as in the texture.
        float w = (*r)[2], h = (*r)[3];
        // A rotated {{10,20},{30,40}} is stored as x 10, y 20, 40 wide and 30 high, the area it
        // really covers in the texture; getTrimmedSize swaps it back to 30 by 40.
        f->rect = f->rotated ? Rect((*r)[0], (*r)[1], h, w) : Rect((*r)[0], (*r)[1], w, h);
        // Checked after the swap, since the stored rectangle is what must fit. Half a pixel of
        // slack admits fractional edges: in a texture 64 wide, a right edge of 64.5 passes and 65
        // does not.
        if (f->rect.getMaxX() > float(texture->getPixelsWide()) + 0.5f ||
            f->rect.getMaxY() > float(texture->getPixelsHigh()) + 0.5f)
            return fail("frame \"" + frameName + "\" lies outside its texture", rectN.offset_debug());
        if (offN) {
            auto o = numbers(offN.child_value(), 2);
            if (!o) return fail("frame \"" + frameName + "\" has a bad offset", offN.offset_debug());
            f->offset = Vec2((*o)[0], (*o)[1]);
        }
        // Without a source size the frame counts as untrimmed, measured by its unrotated width and
        // height.
        f->originalSize = Size(w, h);
        if (srcN) {
            auto s = numbers(srcN.child_value(), 2);
            if (!s || (*s)[0] < 0 || (*s)[1] < 0)
                return fail("frame \"" + frameName + "\" has a bad source size", srcN.offset_debug());
            f->originalSize = Size((*s)[0], (*s)[1]);
        }
        f->name = frameName;
        parsed.push_back({frameName, f});
    }
    // Loading an atlas again replaces what it added before.
    auto& added = byFile_[keyFor(name)];
    added.clear();
    // A name already in the cache now leads to the new frame. If one atlas repeats a name, the
    // last one wins, though both are listed in `added`.
    for (auto& [n, f] : parsed) {
        frames_[n] = f;
        added.push_back(f);
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(const SpriteFramePtr& frame, const std::string& name) {
    if (!frame) return;
    // Renames the shared frame itself, so everyone holding it sees the new name. No atlas entry is
    // made for it here.
    frame->name = name;
    frames_[name] = frame;
}

SpriteFramePtr SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return byFile_.count(keyFor(plist)) > 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = byFile_.find(keyFor(plist));
    // An atlas that was not loaded, or was already removed, is no error.
    if (it == byFile_.end()) return;
    // A name that a later atlas (or a hand-made frame) took over is no longer this atlas's.
    for (auto& f : it->second)
        if (auto cur = frames_.find(f->name); cur != frames_.end() && cur->second == f) frames_.erase(cur);
    // Dropped only after the loop, which reads the list it holds. Sprites that share a frame keep
    // it alive.
    byFile_.erase(it);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    // The atlas's own list keeps the frame, so its file still counts as loaded; removing that file
    // later just finds the name gone.
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    // Both are emptied together, so no atlas counts as loaded once its frames are gone.
    frames_.clear();
    byFile_.clear();
}

} // namespace engine
