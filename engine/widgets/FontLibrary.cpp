// Font look-up (through fontconfig on the desktop, a table of the bundled files in a page) and a
// bounded set of open SDL_ttf fonts.
#include "engine/widgets/FontLibrary.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cctype>

namespace engine::widgets {

namespace {

// Turns font names into files and files into open SDL_ttf fonts. chain() is the main path:
// resolve() maps the name to a file, open() opens it at a pixel size, and the Latin sans and a CJK
// font follow as fallbacks. Names, fallback paths and failed opens are remembered, so slow
// searches and their warnings are not repeated. Open fonts sit in a map and a recency list that
// must stay in step; trim() closes the oldest, after which pointers to those are dead.
std::string lower(std::string s) {
    for (auto& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The suffix must be given in lower case, since only the end of s is lowered: "Title.TTF" matches
// ".ttf". The length test keeps substr() within the string.
bool endsWith(const std::string& s, const char* suffix) {
    std::string suf(suffix);
    return s.size() >= suf.size() && lower(s.substr(s.size() - suf.size())) == suf;
}

bool isFontFileName(const std::string& name) {
    return endsWith(name, ".ttf") || endsWith(name, ".otf") || endsWith(name, ".ttc");
}

} // namespace

FontLibrary& FontLibrary::getInstance() {
    static FontLibrary lib;
    return lib;
}

FontLibrary::FontLibrary() {
    if (!TTF_WasInit() && TTF_Init() != 0)
        warn(std::string("could not start the font renderer: ") + TTF_GetError());
#ifndef __EMSCRIPTEN__
    if (!FcInit()) warn("could not start fontconfig; only font files given by path can be used");
#endif
}

FontLibrary::~FontLibrary() {
    // Fonts have to be closed before TTF_Quit() shuts the library down.
    for (auto& [key, o] : open_)
        TTF_CloseFont(o.font);
    open_.clear();
    if (TTF_WasInit()) TTF_Quit();
#ifndef __EMSCRIPTEN__
    FcFini();
#endif
}

#ifdef __EMSCRIPTEN__
// A page has no fontconfig: the fonts the desktop finds for the game's families are bundled under the
// same paths, so both draw the same glyphs.
std::string FontLibrary::match(const std::string& family, bool requireFamily) {
    static const struct {
        const char* family;
        const char* file;
    } bundled[] = {
        {"dejavu sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
        {"dejavu sans:bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
        {"droid sans fallback", "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"},
    };
    // The whole request is compared, style included, so "DejaVu Sans:Bold" finds the bold entry
    // but another style of that family finds none.
    const std::string wanted = lower(family);
    for (const auto& b : bundled)
        if (wanted == b.family && FileUtils::getInstance().isFileExist(b.file)) return b.file;
    return requireFamily ? "" : bundled[0].file;
}

const std::string& FontLibrary::cjkFallbackPath() {
    if (!cjkDone_) {
        cjkDone_ = true;
        cjk_ = match("Droid Sans Fallback", true);
        if (cjk_.empty()) warn("no CJK font is bundled: Chinese and Japanese texts show missing glyphs");
    }
    return cjk_;
}
#else
std::string FontLibrary::match(const std::string& family, bool requireFamily) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pat) return "";
    // What was asked for, before fontconfig's aliases and defaults fill the pattern in.
    std::string wanted;
    FcChar8* fam = nullptr;
    if (FcPatternGetString(pat, FC_FAMILY, 0, &fam) == FcResultMatch)
        wanted = lower(reinterpret_cast<char*>(fam));
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pat, &res);
    FcPatternDestroy(pat);
    if (!found) return "";
    std::string path;
    bool familyOk = !requireFamily;
    // A font can list several family names, so each is tried until one equals the wanted name or
    // the list ends.
    for (int i = 0; !familyOk; ++i) {
        FcChar8* f = nullptr;
        if (FcPatternGetString(found, FC_FAMILY, i, &f) != FcResultMatch) break;
        if (lower(reinterpret_cast<char*>(f)) == wanted) familyOk = true;
    }
    FcChar8* file = nullptr;
    // The string belongs to the pattern, so it is copied into path before the pattern is
    // destroyed.
    if (familyOk && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch)
        path = reinterpret_cast<char*>(file);
    FcPatternDestroy(found);
    return path;
}

const std::string& FontLibrary::cjkFallbackPath() {
    if (!cjkDone_) {
        // Set before the search, so a failed one is not repeated at each call and warns once.
        cjkDone_ = true;
        cjk_ = match("Droid Sans Fallback", true);
        if (cjk_.empty()) {
            // Any font fontconfig offers for Chinese that really holds the common ideographs.
            FcPattern* pat = FcPatternCreate();
            FcLangSet* ls = FcLangSetCreate();
            FcLangSetAdd(ls, reinterpret_cast<const FcChar8*>("zh-cn"));
            FcPatternAddLangSet(pat, FC_LANG, ls);
            // The pattern holds its own copy of the language set, so this one can go.
            FcLangSetDestroy(ls);
            FcConfigSubstitute(nullptr, pat, FcMatchPattern);
            FcDefaultSubstitute(pat);
            FcResult res = FcResultNoMatch;
            if (FcPattern* found = FcFontMatch(nullptr, pat, &res)) {
                FcCharSet* cs = nullptr;
                FcChar8* file = nullptr;
                // The match may be a font without Chinese glyphs, as fontconfig returns its best
                // guess; the character set is checked before the file is accepted.
                if (FcPatternGetCharSet(found, FC_CHARSET, 0, &cs) == FcResultMatch &&
                    FcCharSetHasChar(cs, 0x4E00) &&
                    FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch)
                    cjk_ = reinterpret_cast<char*>(file);
                FcPatternDestroy(found);
            }
            FcPatternDestroy(pat);
        }
        if (cjk_.empty()) warn("no CJK font is installed: Chinese and Japanese texts show missing glyphs");
    }
    return cjk_;
}

#endif

const std::string& FontLibrary::latinSansPath() {
    if (!latinDone_) {
        latinDone_ = true;
        latin_ = match("DejaVu Sans", true);
        // Any sans will do when DejaVu Sans is absent, hence no required family. If this fails
        // too, the path stays empty and open() returns null for it.
        if (latin_.empty()) latin_ = match("sans-serif", false);
        if (latin_.empty()) warn("no sans-serif font is installed: texts cannot be drawn");
    }
    return latin_;
}

// The answer is stored under the exact name, fallbacks included. An unknown family therefore costs
// one search, and a font installed later is not noticed while the process runs.
std::string FontLibrary::resolve(const std::string& name) {
    auto it = resolved_.find(name);
    if (it != resolved_.end()) return it->second;
    std::string path;
    if (isFontFileName(name)) {
        path = FileUtils::getInstance().fullPathForFilename(name);
        if (path.empty()) warn("font file not found: " + name + " (the default sans is used)");
    } else if (!name.empty() && lower(name) != "helvetica") {
        path = match(name, true);
    }
    if (path.empty()) path = latinSansPath();
    resolved_[name] = path;
    return path;
}

TTF_Font* FontLibrary::open(const std::string& path, int pixelSize) {
    if (path.empty()) return nullptr;
    // A size of 0 or less becomes 1. The clamp comes before the key is built, so sizes that clamp
    // to the same value share one font.
    pixelSize = std::clamp(pixelSize, 1, 1000);
    std::string key = path + '\n' + std::to_string(pixelSize);
    auto it = open_.find(key);
    if (it != open_.end()) {
        // splice() moves the entry to the front without invalidating iterators, so the one stored
        // in open_ stays usable.
        lru_.splice(lru_.begin(), lru_, it->second.lru);
        return it->second.font;
    }
    // A file that failed at this size is not tried again.
    if (failed_.count(key)) return nullptr;
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    if (!f) {
        warn("could not open the font " + path + ": " + TTF_GetError());
        failed_[key] = true;
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // The list entry has to exist first, because Open stores the iterator to it.
    lru_.push_front(key);
    open_[key] = Open{f, lru_.begin()};
    return f;
}

// open() itself closes nothing, so the set may grow past the limit until this runs. With 50 fonts
// open, the two at the back of the list are closed.
void FontLibrary::trim() {
    while (open_.size() > MAX_OPEN_FONTS && !lru_.empty()) {
        auto it = open_.find(lru_.back());
        if (it != open_.end()) {
            TTF_CloseFont(it->second.font);
            open_.erase(it);
        }
        lru_.pop_back();
    }
}

// Fonts that cannot be opened are left out, so the result may be shorter or empty. For "Helvetica"
// the chosen font is already the Latin sans, which is then not added twice.
std::vector<TTF_Font*> FontLibrary::chain(const std::string& name, int pixelSize) {
    std::vector<TTF_Font*> out;
    std::string primary = resolve(name);
    if (TTF_Font* f = open(primary, pixelSize)) out.push_back(f);
    // A chosen font other than the Latin sans may lack Latin glyphs: the sans comes next.
    if (primary != latinSansPath())
        if (TTF_Font* f = open(latinSansPath(), pixelSize)) out.push_back(f);
    if (!cjkFallbackPath().empty() && cjkFallbackPath() != primary)
        if (TTF_Font* f = open(cjkFallbackPath(), pixelSize)) out.push_back(f);
    return out;
}

// A null font counts as having no glyph.
bool FontLibrary::hasGlyph(TTF_Font* font, uint32_t cp) {
    return font && TTF_GlyphIsProvided32(font, cp) != 0;
}

} // namespace engine::widgets
