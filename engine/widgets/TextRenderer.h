// Lays out and rasterises system-font text: line breaking, per-glyph font fallback, alignment,
// outline and drop shadow, with a bounded cache of rendered texts.
#pragma once

#include "engine/base/Types.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::widgets {

/// Horizontal placement of each line inside the text box.
enum class TextHAlign { Left = 0, Center = 1, Right = 2 };
/// Vertical placement of the lines inside the text box.
enum class TextVAlign { Top = 0, Center = 1, Bottom = 2 };

/// Everything that decides how a text looks.
struct TextStyle {
    std::string fontName = "Helvetica";
    float fontSize = 20;
    Color4B color{255, 255, 255, 255};
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
    /// Box size: a width wraps lines at it, a height fixes the box height (0: measured).
    Size dimensions;
    /// Outline around the glyphs (width in points; 0: none).
    float outlineWidth = 0;
    Color4B outlineColor{0, 0, 0, 255};
    /// Drop shadow: offset in points (y up), opacity 0..1, blur 0..1.
    bool shadow = false;
    Vec2 shadowOffset{2, -2};
    float shadowOpacity = 1;
    float shadowBlur = 0;
    Color3B shadowColor{0, 0, 0};

    /// A key of every field (their bytes, not a readable text), for caches.
    std::string key() const;
};

/// One run of characters drawn with one font.
struct TextRun {
    std::string utf8;
    int font = 0; ///< index into the font chain
    float x = 0;  ///< left edge inside the line
    float width = 0;
};

/// One laid-out line.
struct TextLine {
    std::vector<TextRun> runs;
    float width = 0;
    float top = 0; ///< distance from the box top to the line's top
    float height = 0;
    float ascent = 0;
};

/// The result of laying a text out (no pixels).
struct TextLayout {
    std::vector<TextLine> lines;
    /// The text box: the dimensions where given, the measured extent otherwise.
    Size boxSize;
    /// The box plus the outline on every side: what a label measures.
    Size contentSize;
};

/// A rasterised text. The texture holds the content box plus whatever the shadow needs around it.
struct RenderedText {
    TexturePtr texture;
    Size contentSize;
    /// Where the texture's bottom-left corner sits relative to the content box's bottom-left corner.
    Vec2 textureOffset;
};

/// Text layout and rasterising, one per process (game thread only).
class TextRenderer {
  public:
    static TextRenderer& getInstance();

    /// Lays a text out without rasterising it (works without a window).
    const TextLayout& layout(const std::string& text, const TextStyle& style);
    /// The size a label of this text measures.
    Size measure(const std::string& text, const TextStyle& style) { return layout(text, style).contentSize; }
    /// Rasterises a text, or returns the cached result. An empty text gives no texture.
    RenderedText render(const std::string& text, const TextStyle& style);

    /// Texts rasterised since start (cache misses), for tests and benchmarks.
    uint64_t getRasterCount() const { return rasterCount_; }
    /// Bytes of pixels held by the cache.
    size_t getCacheBytes() const { return cacheBytes_; }
    size_t getCacheEntries() const { return renders_.map.size(); }
    /// Forgets every cached layout and texture.
    void clearCache();

    /// Bounds of the cache: pixels and entries; the least recently used go first.
    static constexpr size_t MAX_CACHE_BYTES = 24u << 20;
    static constexpr size_t MAX_CACHE_ENTRIES = 1024;
    static constexpr size_t MAX_LAYOUT_ENTRIES = 2048;

  private:
    TextRenderer() = default;
    TextLayout compute(const std::string& text, const TextStyle& style);
    RenderedText rasterise(const std::string& text, const TextStyle& style, const TextLayout& lay);

    template <class V> struct Lru {
        struct Entry {
            V value;
            std::list<std::string>::iterator pos;
        };
        std::unordered_map<std::string, Entry> map;
        std::list<std::string> order;
    };
    Lru<TextLayout> layouts_;
    Lru<RenderedText> renders_;
    size_t cacheBytes_ = 0;
    uint64_t rasterCount_ = 0;
};

/// Decodes UTF-8 into code points; malformed bytes become U+FFFD.
std::vector<uint32_t> decodeUtf8(const std::string& s);
/// Encodes one code point as UTF-8 onto a string.
void appendUtf8(std::string& out, uint32_t cp);
/// Whether a code point is a wide (CJK) character that lines may break around.
bool isWideChar(uint32_t cp);

} // namespace engine::widgets
