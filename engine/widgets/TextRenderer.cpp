// Text layout and rasterising. Each line is split into runs by which font of the chain has the
// glyphs; each run is rendered by SDL_ttf as a coverage mask and composed on a common baseline, then
// the outline, the shadow and the colours are applied to the whole mask.
#include "engine/widgets/TextRenderer.h"

#include "engine/render/Raster.h"

#include "engine/base/Log.h"
#include "engine/widgets/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::widgets {

// --- UTF-8 ---

std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0, n = s.size();
    auto cont = [&](size_t k) { return k < n && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80)
            cp = c;
        else if ((c & 0xE0) == 0xC0 && cont(i + 1)) {
            cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3F);
            len = 2;
            if (cp < 0x80) cp = 0xFFFD;
        } else if ((c & 0xF0) == 0xE0 && cont(i + 1) && cont(i + 2)) {
            cp = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3F);
            len = 3;
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        } else if ((c & 0xF8) == 0xF0 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
            cp = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) |
                 (s[i + 3] & 0x3F);
            len = 4;
            if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80)
        out += char(cp);
    else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

bool isWideChar(uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

namespace {

bool isSpace(uint32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x3000;
}

// Characters a line must not start with: they stay with the character before them.
bool isNoLineStart(uint32_t cp) {
    static const uint32_t list[] = {0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF01, 0xFF1F, 0xFF1A, 0xFF1B, 0xFF09,
                                    0x300D, 0x300F, 0x3011, 0x3009, 0x300B, 0x30FC, 0x2026, 0x30FB, 0xFF5E,
                                    ',',    '.',    '!',    '?',    ':',    ';',    ')',    ']',    '}'};
    return std::find(std::begin(list), std::end(list), cp) != std::end(list);
}

int pixelSizeOf(const TextStyle& s) {
    return std::max(1, int(std::lround(s.fontSize)));
}

struct Measurer {
    std::vector<TTF_Font*> fonts;

    int fontFor(uint32_t cp) const {
        for (size_t i = 0; i < fonts.size(); ++i)
            if (FontLibrary::hasGlyph(fonts[i], cp)) return int(i);
        return 0;
    }
    float width(const std::string& utf8, int font) const {
        if (utf8.empty() || fonts.empty()) return 0;
        int w = 0, h = 0;
        if (TTF_SizeUTF8(fonts[size_t(font)], utf8.c_str(), &w, &h) != 0) return 0;
        return float(w);
    }
    // Splits code points into runs by font (spaces join the run they stand in) and measures them.
    std::vector<TextRun> runs(const std::vector<uint32_t>& cps, const std::vector<int>& fontOf, size_t b,
                              size_t e) const {
        std::vector<TextRun> out;
        float x = 0;
        size_t i = b;
        while (i < e) {
            int f = fontOf[i];
            if (f < 0) {
                // Leading spaces take the font of what follows them.
                size_t k = i;
                while (k < e && fontOf[k] < 0)
                    ++k;
                f = k < e ? fontOf[k] : 0;
            }
            TextRun r;
            r.font = f;
            r.x = x;
            while (i < e && (fontOf[i] == f || fontOf[i] < 0))
                appendUtf8(r.utf8, cps[i] == '\t' ? ' ' : cps[i]), ++i;
            r.width = width(r.utf8, f);
            x += r.width;
            out.push_back(std::move(r));
        }
        return out;
    }
};

} // namespace

std::string TextStyle::key() const {
    // The fields' bytes as they are: every text laid out asks for its key, and formatting the numbers
    // cost more than the cache saved.
    std::string k = fontName;
    k.reserve(fontName.size() + 64);
    k += '\0';
    auto put = [&k](const auto& v) { k.append(reinterpret_cast<const char*>(&v), sizeof v); };
    auto putColor = [&put](const auto& c) {
        put(c.r);
        put(c.g);
        put(c.b);
    };
    put(fontSize);
    putColor(color);
    put(color.a);
    put(int8_t(hAlign));
    put(int8_t(vAlign));
    put(dimensions.width);
    put(dimensions.height);
    put(outlineWidth);
    putColor(outlineColor);
    put(outlineColor.a);
    put(shadow);
    put(shadowOffset.x);
    put(shadowOffset.y);
    put(shadowOpacity);
    put(shadowBlur);
    putColor(shadowColor);
    return k;
}

TextRenderer& TextRenderer::getInstance() {
    static TextRenderer r;
    return r;
}

void TextRenderer::clearCache() {
    layouts_.map.clear();
    layouts_.order.clear();
    renders_.map.clear();
    renders_.order.clear();
    cacheBytes_ = 0;
}

const TextLayout& TextRenderer::layout(const std::string& text, const TextStyle& style) {
    std::string key = style.key();
    key += '\x01';
    key += text;
    auto it = layouts_.map.find(key);
    if (it != layouts_.map.end()) {
        layouts_.order.splice(layouts_.order.begin(), layouts_.order, it->second.pos);
        return it->second.value;
    }
    while (layouts_.map.size() >= MAX_LAYOUT_ENTRIES && !layouts_.order.empty()) {
        layouts_.map.erase(layouts_.order.back());
        layouts_.order.pop_back();
    }
    layouts_.order.push_front(key);
    auto& e = layouts_.map[key];
    e.value = compute(text, style);
    e.pos = layouts_.order.begin();
    return e.value;
}

TextLayout TextRenderer::compute(const std::string& text, const TextStyle& style) {
    FontLibrary& lib = FontLibrary::getInstance();
    lib.trim();
    Measurer m{lib.chain(style.fontName, pixelSizeOf(style))};
    TextLayout lay;
    float pad = style.outlineWidth > 0 ? std::ceil(style.outlineWidth) : 0;
    if (m.fonts.empty()) {
        lay.boxSize = style.dimensions;
        lay.contentSize = Size(lay.boxSize.width + 2 * pad, lay.boxSize.height + 2 * pad);
        return lay;
    }
    TTF_Font* primary = m.fonts[0];
    std::vector<uint32_t> cps = decodeUtf8(text);
    std::erase(cps, uint32_t('\r'));
    std::vector<int> fontOf(cps.size());
    for (size_t i = 0; i < cps.size(); ++i)
        fontOf[i] = (isSpace(cps[i]) || cps[i] == '\n') ? -1 : m.fontFor(cps[i]);

    const float maxW = style.dimensions.width;
    auto pieceWidth = [&](size_t b, size_t e) {
        float w = 0;
        for (auto& r : m.runs(cps, fontOf, b, e))
            w += r.width;
        return w;
    };
    // Lines as ranges of code points.
    std::vector<std::pair<size_t, size_t>> ranges;
    size_t p = 0;
    while (p <= cps.size()) {
        size_t end = p;
        while (end < cps.size() && cps[end] != '\n')
            ++end;
        if (maxW <= 0) {
            ranges.push_back({p, end});
        } else {
            // Tokens: a word, a run of spaces, or one wide character (with the punctuation after it).
            size_t lineStart = p;
            float lineW = 0;
            size_t i = p;
            while (i < end) {
                size_t t = i;
                if (isSpace(cps[t])) {
                    while (t < end && isSpace(cps[t]))
                        ++t;
                } else if (isWideChar(cps[t])) {
                    ++t;
                } else {
                    while (t < end && !isSpace(cps[t]) && (!isWideChar(cps[t]) || isNoLineStart(cps[t])))
                        ++t;
                }
                while (t < end && isNoLineStart(cps[t]) && !isSpace(cps[t]))
                    ++t;
                float w = pieceWidth(i, t);
                bool spaces = isSpace(cps[i]);
                if (!spaces && lineW + w > maxW + 0.01f && i > lineStart) {
                    // Break before this token; trailing spaces of the line are dropped.
                    size_t le = i;
                    while (le > lineStart && isSpace(cps[le - 1]))
                        --le;
                    ranges.push_back({lineStart, le});
                    lineStart = i;
                    lineW = 0;
                }
                if (!spaces && w > maxW + 0.01f && i == lineStart) {
                    // A word wider than the box: cut it where it stops fitting (at least one character).
                    size_t k = i + 1;
                    while (k < t && pieceWidth(i, k + 1) <= maxW + 0.01f)
                        ++k;
                    if (k < t) {
                        ranges.push_back({i, k});
                        lineStart = k;
                        lineW = 0;
                        i = k;
                        continue;
                    }
                }
                if (spaces && i == lineStart && lineStart != p) {
                    // Spaces at the start of a wrapped line are dropped.
                    lineStart = t;
                } else {
                    lineW += w;
                }
                i = t;
            }
            size_t le = end;
            while (le > lineStart && isSpace(cps[le - 1]) && lineStart != p)
                --le;
            ranges.push_back({lineStart, le});
        }
        if (end >= cps.size()) break;
        p = end + 1;
    }

    const float primaryAscent = float(TTF_FontAscent(primary));
    const float primaryDescent = float(-TTF_FontDescent(primary));
    const float primarySkip = float(TTF_FontLineSkip(primary));
    float y = 0, widest = 0;
    for (auto [b, e] : ranges) {
        TextLine line;
        line.runs = m.runs(cps, fontOf, b, e);
        float asc = primaryAscent, desc = primaryDescent;
        for (auto& r : line.runs) {
            line.width = r.x + r.width;
            asc = std::max(asc, float(TTF_FontAscent(m.fonts[size_t(r.font)])));
            desc = std::max(desc, float(-TTF_FontDescent(m.fonts[size_t(r.font)])));
        }
        line.ascent = asc;
        line.height = std::max(asc + desc, primarySkip);
        line.top = y;
        y += line.height;
        widest = std::max(widest, line.width);
        lay.lines.push_back(std::move(line));
    }
    lay.boxSize = Size(maxW > 0 ? maxW : std::ceil(widest),
                       style.dimensions.height > 0 ? style.dimensions.height : std::ceil(y));
    if (text.empty()) {
        lay.lines.clear();
        lay.boxSize = style.dimensions;
    }
    lay.contentSize = Size(lay.boxSize.width + 2 * pad, lay.boxSize.height + 2 * pad);
    return lay;
}

RenderedText TextRenderer::render(const std::string& text, const TextStyle& style) {
    std::string key = style.key();
    key += '\x01';
    key += text;
    auto it = renders_.map.find(key);
    if (it != renders_.map.end()) {
        renders_.order.splice(renders_.order.begin(), renders_.order, it->second.pos);
        return it->second.value;
    }
    const TextLayout lay = layout(text, style); // a copy: the layout cache may evict while rendering
    RenderedText out = rasterise(text, style, lay);
    size_t bytes = out.texture ? out.texture->getMemoryBytes() : 0;
    renders_.order.push_front(key);
    renders_.map[key] = {out, renders_.order.begin()};
    cacheBytes_ += bytes;
    while ((cacheBytes_ > MAX_CACHE_BYTES || renders_.map.size() > MAX_CACHE_ENTRIES) &&
           renders_.order.size() > 1) {
        auto victim = renders_.map.find(renders_.order.back());
        if (victim->second.value.texture) cacheBytes_ -= victim->second.value.texture->getMemoryBytes();
        renders_.map.erase(victim);
        renders_.order.pop_back();
    }
    return out;
}

namespace {

// Grows a coverage mask by a radius, with a soft edge of one pixel.
std::vector<float> dilate(const std::vector<float>& src, int w, int h, float radius) {
    int R = int(std::ceil(radius + 0.5f));
    struct Tap {
        int dx, dy;
        float weight;
    };
    std::vector<Tap> taps;
    for (int dy = -R; dy <= R; ++dy)
        for (int dx = -R; dx <= R; ++dx) {
            float wgt = std::clamp(radius + 0.5f - std::sqrt(float(dx * dx + dy * dy)), 0.f, 1.f);
            if (wgt > 0) taps.push_back({dx, dy, wgt});
        }
    // Each pixel takes the most of its taps' weighed coverage. Tap by tap, a row at a time, the
    // loop runs straight along the rows, several pixels to an instruction.
    std::vector<float> out(src.size(), 0.f);
    for (const Tap& t : taps) {
        const int x0 = std::max(0, -t.dx), x1 = std::min(w, w - t.dx);
        for (int y = std::max(0, -t.dy); y < std::min(h, h - t.dy); ++y) {
            float* __restrict o = out.data() + size_t(y) * w;
            const float* __restrict s = src.data() + size_t(y + t.dy) * w + t.dx;
            int x = x0;
#if defined(__SSE2__)
            const __m128 weight = _mm_set1_ps(t.weight);
            for (; x + 4 <= x1; x += 4)
                _mm_storeu_ps(o + x,
                              _mm_max_ps(_mm_mul_ps(_mm_loadu_ps(s + x), weight), _mm_loadu_ps(o + x)));
#endif
            for (; x < x1; ++x) {
                const float v = s[x] * t.weight;
                o[x] = o[x] < v ? v : o[x];
            }
        }
    }
    return out;
}

// A box blur, horizontal then vertical.
void boxBlur(std::vector<float>& m, int w, int h, int r) {
    if (r <= 0) return;
    std::vector<float> tmp(m.size());
    float inv = 1.f / float(2 * r + 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float s = 0;
            for (int k = -r; k <= r; ++k) {
                int xx = x + k;
                if (xx >= 0 && xx < w) s += m[size_t(y) * w + xx];
            }
            tmp[size_t(y) * w + x] = s * inv;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float s = 0;
            for (int k = -r; k <= r; ++k) {
                int yy = y + k;
                if (yy >= 0 && yy < h) s += tmp[size_t(yy) * w + x];
            }
            m[size_t(y) * w + x] = s * inv;
        }
}

// How far the lines sit below the box top: the vertical alignment of their total height.
float linesTopOffset(const TextStyle& style, const TextLayout& lay) {
    float totalH = lay.lines.back().top + lay.lines.back().height;
    float vOff = 0;
    if (style.vAlign == TextVAlign::Center)
        vOff = (lay.boxSize.height - totalH) / 2;
    else if (style.vAlign == TextVAlign::Bottom)
        vOff = lay.boxSize.height - totalH;
    if (vOff < 0 && style.vAlign != TextVAlign::Top) vOff = std::floor(vOff);
    return vOff;
}

// How far a line sits right of the box's left edge: its horizontal alignment.
float lineLeftOffset(const TextStyle& style, const TextLayout& lay, const TextLine& line) {
    if (style.hAlign == TextHAlign::Center) return std::floor((lay.boxSize.width - line.width) / 2);
    if (style.hAlign == TextHAlign::Right) return lay.boxSize.width - line.width;
    return 0;
}

// Adds a rendered run's alpha to a W x H coverage mask, its top-left at (x0, y0); what falls
// outside is cut.
void addRunCoverage(std::vector<float>& mask, int W, int H, SDL_Surface* argb, int x0, int y0) {
    SDL_LockSurface(argb);
    for (int yy = 0; yy < argb->h; ++yy) {
        int ty = y0 + yy;
        if (ty < 0 || ty >= H) continue;
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + yy * argb->pitch);
        for (int xx = 0; xx < argb->w; ++xx) {
            int tx = x0 + xx;
            if (tx < 0 || tx >= W) continue;
            float a = float(row[xx] >> 24) / 255.f;
            float& d = mask[size_t(ty) * W + tx];
            d = std::max(d, a);
        }
    }
    SDL_UnlockSurface(argb);
}

// Renders one run with its font and adds it to the mask at (x0, y0); a run the font cannot render
// adds nothing.
void drawRun(std::vector<float>& mask, int W, int H, TTF_Font* f, const std::string& utf8, int x0, int y0) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return;
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb) {
        addRunCoverage(mask, W, H, argb, x0, y0);
        if (argb != s) SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(s);
}

// Glyph coverage of the whole text on a W x H content box, rows from the top, the box inset by
// `pad` on every side for the outline.
std::vector<float> glyphCoverage(const TextStyle& style, const TextLayout& lay,
                                 const std::vector<TTF_Font*>& fonts, int W, int H, int pad) {
    std::vector<float> mask(size_t(W) * H, 0.f);
    const float vOff = linesTopOffset(style, lay);
    for (const TextLine& line : lay.lines) {
        const float hOff = lineLeftOffset(style, lay, line);
        for (const TextRun& run : line.runs) {
            if (run.utf8.empty() || run.width <= 0) continue;
            TTF_Font* f = fonts[size_t(std::min<int>(run.font, int(fonts.size()) - 1))];
            int x0 = pad + int(std::lround(hOff + run.x));
            int y0 = pad + int(std::lround(vOff + line.top + line.ascent - float(TTF_FontAscent(f))));
            drawRun(mask, W, H, f, run.utf8, x0, y0);
        }
    }
    return mask;
}

// The texture's extent around a W x H content box: the box itself, grown to wherever the shadow
// falls.
struct TextTextureFrame {
    int shadowDx = 0, shadowDy = 0, blur = 0;
    int xMin = 0, yMin = 0;
    int width = 0, height = 0;
    // The content box's top-left inside the texture.
    int cx = 0, cy = 0;
};

// The frame of a text's texture, with the shadow's offset and blur in pixels.
TextTextureFrame textTextureFrame(const TextStyle& style, int W, int H) {
    TextTextureFrame fr;
    int xMax = W, yMax = H;
    if (style.shadow) {
        fr.shadowDx = int(std::lround(style.shadowOffset.x));
        fr.shadowDy = int(std::lround(-style.shadowOffset.y));
        fr.blur = int(std::lround(std::clamp(style.shadowBlur, 0.f, 1.f) * style.fontSize / 6));
        fr.xMin = std::min(0, fr.shadowDx - fr.blur);
        fr.yMin = std::min(0, fr.shadowDy - fr.blur);
        xMax = std::max(W, W + fr.shadowDx + fr.blur);
        yMax = std::max(H, H + fr.shadowDy + fr.blur);
    }
    fr.width = xMax - fr.xMin;
    fr.height = yMax - fr.yMin;
    fr.cx = -fr.xMin;
    fr.cy = -fr.yMin;
    return fr;
}

// Premultiplied RGBA in floats (colour channels 0..255, alpha 0..1), painted layer over layer.
class TextCanvas {
  public:
    TextCanvas(int width, int height)
        : width_(width), height_(height), acc_(size_t(width) * height * 4, 0.f) {}

    // Paints a mw x mh coverage mask in one colour at (x0, y0), its coverage scaled by `opacity`.
    void paint(const std::vector<float>& mask, int mw, int mh, int x0, int y0, Color3B colour,
               float opacity) {
        const float rgb[3] = {float(colour.r), float(colour.g), float(colour.b)};
        for (int y = 0; y < mh; ++y)
            for (int x = 0; x < mw; ++x)
                over(x0 + x, y0 + y, mask[size_t(y) * mw + x] * opacity, rgb);
    }

    // The canvas as the premultiplied 8-bit pixels a texture holds.
    std::shared_ptr<raster::Image> toImage() const {
        auto img = std::make_shared<raster::Image>();
        img->width = width_, img->height = height_;
        img->pixels.resize(size_t(width_) * size_t(height_));
        bool opaque = true;
        for (size_t i = 0; i < img->pixels.size(); ++i) {
            const float* s = &acc_[i * 4];
            // Rounded half up, as lround does for these values: a float below 256 plus a half is
            // exact in double, so no sum rounds up on its own.
            auto round = [](float c) { return uint32_t(double(c) + 0.5); };
            const uint32_t A = round(std::clamp(s[3], 0.f, 1.f) * 255);
            auto ch = [A, round](float c) { return std::min(A, round(std::clamp(c, 0.f, 255.f))); };
            img->pixels[i] = A ? (A << 24) | (ch(s[0]) << 16) | (ch(s[1]) << 8) | ch(s[2]) : 0;
            opaque = opaque && A == 255;
        }
        img->opaque = opaque;
        return img;
    }

  private:
    // Lays colour `rgb` at coverage `a` over one pixel.
    void over(int tx, int ty, float a, const float rgb[3]) {
        if (a <= 0) return;
        float* d = &acc_[(size_t(ty) * width_ + tx) * 4];
        float k = 1 - a;
        d[0] = rgb[0] * a + d[0] * k;
        d[1] = rgb[1] * a + d[1] * k;
        d[2] = rgb[2] * a + d[2] * k;
        d[3] = a + d[3] * k;
    }

    int width_, height_;
    std::vector<float> acc_;
};

// Paints the drop shadow of a W x H coverage mask (the outline's, where there is one): offset,
// blurred, in the shadow colour at the shadow opacity times the text's alpha.
void paintShadow(TextCanvas& canvas, const TextTextureFrame& fr, const std::vector<float>& src, int W, int H,
                 const TextStyle& style) {
    std::vector<float> sh(size_t(fr.width) * fr.height, 0.f);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            sh[size_t(fr.cy + fr.shadowDy + y) * fr.width + (fr.cx + fr.shadowDx + x)] =
                src[size_t(y) * W + x];
    boxBlur(sh, fr.width, fr.height, fr.blur);
    float op = std::clamp(style.shadowOpacity, 0.f, 1.f) * (float(style.color.a) / 255.f);
    canvas.paint(sh, fr.width, fr.height, 0, 0, style.shadowColor, op);
}

} // namespace

RenderedText TextRenderer::rasterise(const std::string& text, const TextStyle& style, const TextLayout& lay) {
    RenderedText out;
    out.contentSize = lay.contentSize;
    if (lay.lines.empty()) return out;
    const int pad = style.outlineWidth > 0 ? int(std::ceil(style.outlineWidth)) : 0;
    const int W = int(std::ceil(lay.contentSize.width)), H = int(std::ceil(lay.contentSize.height));
    if (W <= 0 || H <= 0) return out;
    ++rasterCount_;

    FontLibrary& lib = FontLibrary::getInstance();
    std::vector<TTF_Font*> fonts = lib.chain(style.fontName, pixelSizeOf(style));
    if (fonts.empty()) return out;

    const std::vector<float> mask = glyphCoverage(style, lay, fonts, W, H, pad);
    std::vector<float> outline;
    if (style.outlineWidth > 0) outline = dilate(mask, W, H, std::min(style.outlineWidth, 8.f));

    // Shadow, then outline, then the glyphs.
    const TextTextureFrame fr = textTextureFrame(style, W, H);
    TextCanvas canvas(fr.width, fr.height);
    if (style.shadow) paintShadow(canvas, fr, outline.empty() ? mask : outline, W, H, style);
    if (!outline.empty()) {
        const Color4B& oc = style.outlineColor;
        canvas.paint(outline, W, H, fr.cx, fr.cy, Color3B(oc.r, oc.g, oc.b), float(oc.a) / 255.f);
    }
    const Color4B& c = style.color;
    canvas.paint(mask, W, H, fr.cx, fr.cy, Color3B(c.r, c.g, c.b), float(c.a) / 255.f);

    out.texture = Texture::fromImage(canvas.toImage());
    out.textureOffset = Vec2(float(fr.xMin), float(-(fr.height - fr.cy - H)));
    return out;
}

} // namespace engine::widgets
