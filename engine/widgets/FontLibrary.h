// System fonts: family names resolved to files through fontconfig, opened fonts by size, and the
// fallback chain that covers glyphs a font lacks (Chinese and Japanese above all).
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine::widgets {

/// Finds and opens fonts. One per process; used on the game thread only.
class FontLibrary {
  public:
    static FontLibrary& getInstance();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// The font file for a family name or a font file path. Names that are not installed (and
    /// "Helvetica", which Linux does not ship) give the Latin sans; empty when no font exists at all.
    std::string resolve(const std::string& name);
    /// The font used for glyphs the chosen font lacks (a CJK font); empty when none is installed.
    const std::string& cjkFallbackPath();
    /// The Latin sans every unknown name maps to.
    const std::string& latinSansPath();

    /// An opened font (pixel size = point size at 72 dpi); null with a warning when it cannot be opened.
    /// The pointer stays valid until the next trim().
    TTF_Font* open(const std::string& path, int pixelSize);
    /// Closes the least recently used fonts beyond MAX_OPEN_FONTS; called between layouts.
    void trim();
    /// The fonts tried in order for a name at a size: the chosen font, then the fallbacks.
    std::vector<TTF_Font*> chain(const std::string& name, int pixelSize);
    /// Whether a font has a glyph for a code point.
    static bool hasGlyph(TTF_Font* font, uint32_t codepoint);

    /// Fonts kept open at most; the least recently used are closed beyond it.
    static constexpr size_t MAX_OPEN_FONTS = 48;

  private:
    FontLibrary();
    std::string match(const std::string& family, bool requireFamily);

    std::unordered_map<std::string, std::string> resolved_;
    std::string latin_, cjk_;
    bool latinDone_ = false, cjkDone_ = false;
    struct Open {
        TTF_Font* font;
        std::list<std::string>::iterator lru;
    };
    std::unordered_map<std::string, Open> open_;
    std::list<std::string> lru_;
    std::map<std::string, bool> failed_;
};

} // namespace engine::widgets
