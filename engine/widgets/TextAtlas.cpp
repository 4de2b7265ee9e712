// Character-atlas text widget.
#include "engine/widgets/TextAtlas.h"

namespace engine::widgets {

// Keeps a LabelAtlas and copies its content size to the widget after each change of text or atlas;
// drawing hands it the world transform, opacity and tint unchanged.
TextAtlas::TextAtlas() : atlas_(std::make_shared<LabelAtlas>()) {
    atlas_->setAnchorPoint(Vec2(0, 0));
}

TextAtlasPtr TextAtlas::create(const std::string& text, const std::string& charMap, float w, float h,
                               const std::string& start, TextureResType type) {
    auto t = std::make_shared<TextAtlas>();
    t->setProperty(text, charMap, w, h, start, type);
    return t;
}

bool TextAtlas::setProperty(const std::string& text, const std::string& charMap, float w, float h,
                            const std::string& start, TextureResType type) {
    // Only the first byte of start counts, and an empty one means '0'. Text and size are updated
    // even when setCharMap fails; the result just reports it.
    bool ok = atlas_->setCharMap(charMap, w, h, start.empty() ? '0' : start[0], type);
    atlas_->setString(text);
    setContentSize(atlas_->getContentSize());
    return ok;
}

void TextAtlas::setString(const std::string& text) {
    atlas_->setString(text);
    setContentSize(atlas_->getContentSize());
}

void TextAtlas::draw(Renderer& r, const AffineTransform& world, uint8_t opacity, Color3B color) {
    atlas_->draw(r, world, opacity, color);
}

} // namespace engine::widgets
