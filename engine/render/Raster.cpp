// Pixel loops of the software renderer, specialised per blend and per tint, four pixels at a time
// where they can be.
#include "engine/render/Raster.h"

#include "engine/render/PixelOps.h"
#include "engine/render/Spans.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace engine::raster {

// The span helpers are this file's own; only Spans.h's entry points are seen from outside.
namespace spans {
namespace {

using ops::Mode;
using ops::Tint;
using ops::TintOf;

IRect boundsOf(const Image& img) {
    return IRect{0, 0, img.width, img.height};
}

template <Mode B> void fillRow(Pixel* d, int n, Pixel c) {
    if constexpr (B == Mode::Copy) {
        std::fill(d, d + n, c);
    } else if constexpr (B == Mode::Over) {
        if ((c >> 24) == 255) {
            std::fill(d, d + n, c);
            return;
        }
        if (c == 0) return;
        const ops::Quad c4 = ops::splat4(c);
        int i = 0;
        for (; i + 4 <= n; i += 4)
            ops::store4(d + i, ops::over4(ops::load4(d + i), c4));
        for (; i < n; ++i)
            d[i] = ops::over(d[i], c);
    } else {
        const ops::Quad c4 = ops::splat4(c);
        int i = 0;
        for (; i + 4 <= n; i += 4)
            ops::store4(d + i, ops::add4(ops::load4(d + i), c4));
        for (; i < n; ++i)
            d[i] = ops::add(d[i], c);
    }
}

void fillRow(Pixel* d, int n, Pixel c, Blend blend) {
    switch (blend) {
    case Blend::Copy:
        fillRow<Mode::Copy>(d, n, c);
        break;
    case Blend::Over:
        fillRow<Mode::Over>(d, n, c);
        break;
    case Blend::Add:
        fillRow<Mode::Add>(d, n, c);
        break;
    }
}

/// n texels from s, stepping by `step` (1 or -1), onto d; unmirrored, the first of them by `wide`
/// where there is one.
template <Mode B, Tint T>
void copyRow(Pixel* d, const Pixel* s, int n, int step, const TintOf& tint, WideCopyFn wide) {
    if constexpr (B == Mode::Copy && T == Tint::None) {
        if (step == 1) {
            std::memcpy(d, s, size_t(n) * sizeof(Pixel));
            return;
        }
    }
    int i = 0;
    if (step == 1) {
        if (wide) i = wide(d, s, n, tint);
        for (; i + 4 <= n; i += 4)
            ops::put4<B>(d + i, tint.apply4<T>(ops::load4(s + i)));
    } else {
        for (; i + 4 <= n; i += 4)
            ops::put4<B>(d + i, tint.apply4<T>(ops::gather4(s[-i], s[-i - 1], s[-i - 2], s[-i - 3])));
    }
    for (; i < n; ++i)
        ops::put<B>(d[i], tint.apply<T>(s[step * i]));
}

template <Mode B, Tint T>
void copyRows(Image& dst, const IRect& r, const Image& src, int sx, int sy, const IRect& at, bool mx, bool my,
              const TintOf& tint, WideCopyFn wide) {
    for (int y = r.y0; y < r.y1; ++y) {
        int ty = my ? sy + (at.y1 - 1 - y) : sy + (y - at.y0);
        int tx = mx ? sx + (at.x1 - 1 - r.x0) : sx + (r.x0 - at.x0);
        copyRow<B, T>(dst.row(y) + r.x0, src.row(ty) + tx, r.x1 - r.x0, mx ? -1 : 1, tint, wide);
    }
}

template <Mode B>
void copyRows(Tint kind, Image& dst, const IRect& r, const Image& src, int sx, int sy, const IRect& at,
              bool mx, bool my, const TintOf& tint, WideCopyFn wide) {
    switch (kind) {
    case Tint::None:
        copyRows<B, Tint::None>(dst, r, src, sx, sy, at, mx, my, tint, wide);
        break;
    case Tint::Grey:
        copyRows<B, Tint::Grey>(dst, r, src, sx, sy, at, mx, my, tint, wide);
        break;
    default:
        copyRows<B, Tint::Color>(dst, r, src, sx, sy, at, mx, my, tint, wide);
        break;
    }
}

/// A linear function of the target position: value = at0 + dx * (x - x0) + dy * (y - y0).
struct Plane {
    float at0 = 0, dx = 0, dy = 0;
    float operator()(float x, float y, float x0, float y0) const {
        return at0 + dx * (x - x0) + dy * (y - y0);
    }
};

/// The plane through three corners' values of one attribute.
Plane planeThrough(const Corner* c, float det, float a0, float a1, float a2) {
    float ex1 = c[1].x - c[0].x, ey1 = c[1].y - c[0].y, ex2 = c[2].x - c[0].x, ey2 = c[2].y - c[0].y;
    return Plane{a0, ((a1 - a0) * ey2 - (a2 - a0) * ey1) / det, ((a2 - a0) * ex1 - (a1 - a0) * ex2) / det};
}

/// An edge of a polygon, from its upper to its lower end: the rows whose centres it spans and its x
/// (32.32 fixed point) at the first of them, stepped by `step` a row.
struct FixedEdge {
    int first, end;
    int64_t x, step;
};

/// A position in 32.32 fixed point, kept far inside what 64 bits hold.
int64_t toFixed32(double f) {
    return int64_t(std::floor(std::clamp(f, -1e8, 1e8) * 4294967296.0 + 0.5));
}

/// The first pixel whose centre lies at or right of x (32.32 fixed point).
PIPPALO_PIXEL_INLINE int ceilCentre(int64_t x) {
    return int((x - (int64_t(1) << 31) + ((int64_t(1) << 32) - 1)) >> 32);
}

/// A premultiplied colour from 16.16 channels (alpha, red, green, blue).
PIPPALO_PIXEL_INLINE Pixel packColor(const int64_t* col) {
    auto ch = [&](int k) { return uint32_t(std::clamp<int64_t>((col[k] + 0x8000) >> 16, 0, 255)); };
    uint32_t a = ch(0);
    return a << 24 | std::min(ch(1), a) << 16 | std::min(ch(2), a) << 8 | std::min(ch(3), a);
}

/// a + (b - a) * f / 256 for every channel, two channels per multiply (f from 0 to 256).
PIPPALO_PIXEL_INLINE Pixel lerp(Pixel a, Pixel b, uint32_t f) {
    const uint32_t g = 256 - f;
    const uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    const uint32_t ag = (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

#if defined(__SSE2__)
/// Two texel pairs (left and right in the low 64 bits of each, upper row and lower row) weighed:
/// down the columns first, then across; every sum stays below 2^16.
/// A pair of columns already weighed down (left and right, 16-bit channels) weighed across.
PIPPALO_PIXEL_INLINE Pixel across(__m128i down, uint32_t fx) {
    const __m128i wx = _mm_unpacklo_epi64(_mm_set1_epi16(short(256 - fx)), _mm_set1_epi16(short(fx)));
    const __m128i weighed = _mm_mullo_epi16(down, wx);
    const __m128i sum = _mm_srli_epi16(_mm_add_epi16(weighed, _mm_unpackhi_epi64(weighed, weighed)), 8);
    return Pixel(_mm_cvtsi128_si32(_mm_packus_epi16(sum, _mm_setzero_si128())));
}

PIPPALO_PIXEL_INLINE Pixel filter4(__m128i upper, __m128i lower, uint32_t fx, uint32_t fy) {
    const __m128i z = _mm_setzero_si128();
    const __m128i down = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(upper, z), _mm_set1_epi16(short(256 - fy))),
                      _mm_mullo_epi16(_mm_unpacklo_epi8(lower, z), _mm_set1_epi16(short(fy)))),
        8);
    return across(down, fx);
}
#endif

/// The texel at (u, v) (16.16, a pixel centre's position) filtered from its four neighbours, each
/// kept inside `b`. Premultiplied channels stay at or below their alpha.
PIPPALO_PIXEL_INLINE Pixel bilinear(const Pixel* base, size_t stride, const IRect& b, int64_t u, int64_t v) {
    const int64_t su = u - 0x8000, sv = v - 0x8000;
    const uint32_t fx = uint32_t(su >> 8) & 255, fy = uint32_t(sv >> 8) & 255;
    const int64_t x = su >> 16, y = sv >> 16;
    const size_t x0 = size_t(std::clamp<int64_t>(x, b.x0, b.x1 - 1)),
                 x1 = size_t(std::clamp<int64_t>(x + 1, b.x0, b.x1 - 1));
    const size_t y0 = size_t(std::clamp<int64_t>(y, b.y0, b.y1 - 1)),
                 y1 = size_t(std::clamp<int64_t>(y + 1, b.y0, b.y1 - 1));
    const Pixel* r0 = base + y0 * stride;
    const Pixel* r1 = base + y1 * stride;
#if defined(__SSE2__)
    return filter4(_mm_unpacklo_epi32(_mm_cvtsi32_si128(int(r0[x0])), _mm_cvtsi32_si128(int(r0[x1]))),
                   _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(r1[x0])), _mm_cvtsi32_si128(int(r1[x1]))), fx,
                   fy);
#else
    const Pixel left = lerp(r0[x0], r1[x0], fy), right = lerp(r0[x1], r1[x1], fy);
    return lerp(left, right, fx);
#endif
}

/// bilinear() where all four texels are known to lie inside: no clamping, each pair one load.
PIPPALO_PIXEL_INLINE Pixel bilinearInside(const Pixel* base, size_t stride, int64_t u, int64_t v) {
    const int64_t su = u - 0x8000, sv = v - 0x8000;
    const uint32_t fx = uint32_t(su >> 8) & 255, fy = uint32_t(sv >> 8) & 255;
    const Pixel* at = base + size_t(sv >> 16) * stride + size_t(su >> 16);
#if defined(__SSE2__)
    return filter4(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)),
                   _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at + stride)), fx, fy);
#else
    return lerp(lerp(at[0], at[stride], fy), lerp(at[1], at[stride + 1], fy), fx);
#endif
}

/// Four texels tinted and blended; clear ones are skipped before they are tinted.
template <Mode B, Tint T> PIPPALO_PIXEL_INLINE void putTexels4(Pixel* d, ops::Quad q, const TintOf& tint) {
    if constexpr (B != Mode::Copy)
        if (ops::allClear4(q)) return;
    ops::put4<B>(d, tint.apply4<T>(q));
}

template <Mode B, Tint T, Walk W> void texturedRow(Pixel* d, int n, const TexelWalk& w, const TintOf& tint) {
    const int64_t uMin = int64_t(w.bounds.x0) * 65536, uMax = int64_t(w.bounds.x1) * 65536 - 1;
    const int64_t vMin = int64_t(w.bounds.y0) * 65536, vMax = int64_t(w.bounds.y1) * 65536 - 1;
    const Pixel* base = w.tex->pixels.data();
    const size_t stride = size_t(w.tex->width);
    const Pixel* row = base + size_t(std::clamp(w.v, vMin, vMax) >> 16) * stride;
    int64_t u = w.u, v = w.v;
    // Along one row the vertical weights and rows stay. A row that weighs its lower row by nothing
    // does not read it (it may lie past the texels).
    [[maybe_unused]] const uint32_t fy = uint32_t((v - 0x8000) >> 8) & 255;
    [[maybe_unused]] const Pixel* upper = base + size_t((v - 0x8000) >> 16) * stride;
    [[maybe_unused]] const Pixel* lower = fy ? upper + stride : upper;
#if defined(__SSE2__)
    // An enlarged texture repeats each pair of columns over several pixels, so the last one weighed
    // down is kept.
    [[maybe_unused]] const __m128i wy0 = _mm_set1_epi16(short(256 - fy)), wy1 = _mm_set1_epi16(short(fy));
    [[maybe_unused]] int64_t lastColumn = -1;
    [[maybe_unused]] __m128i down = _mm_setzero_si128();
#endif
    auto texel = [&]() {
        if constexpr (W == Walk::BilinearAlongRow) {
#if defined(__SSE2__)
            const int64_t su = u - 0x8000;
            u += w.du;
            if (const int64_t x = su >> 16; x != lastColumn) {
                lastColumn = x;
                const __m128i z = _mm_setzero_si128();
                const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(upper + x));
                const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(lower + x));
                down = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, z), wy0),
                                                    _mm_mullo_epi16(_mm_unpacklo_epi8(b, z), wy1)),
                                      8);
            }
            return across(down, uint32_t(su >> 8) & 255);
#else
            const int64_t su = u - 0x8000;
            const size_t x = size_t(su >> 16);
            const uint32_t fx = uint32_t(su >> 8) & 255;
            u += w.du;
            return lerp(lerp(upper[x], lower[x], fy), lerp(upper[x + 1], lower[x + 1], fy), fx);
#endif
        } else if constexpr (W == Walk::AlongRow) {
            Pixel p = row[size_t(u >> 16)];
            u += w.du;
            return p;
        } else if constexpr (W == Walk::Bilinear) {
            const Pixel p = bilinear(base, stride, w.bounds, u, v);
            u += w.du, v += w.dv;
            return p;
        } else if constexpr (W == Walk::BilinearInside) {
            const Pixel p = bilinearInside(base, stride, u, v);
            u += w.du, v += w.dv;
            return p;
        } else {
            int64_t cu = u, cv = v;
            if constexpr (W == Walk::Clamped)
                cu = std::clamp(cu, uMin, uMax), cv = std::clamp(cv, vMin, vMax);
            u += w.du, v += w.dv;
            return base[size_t(cv >> 16) * stride + size_t(cu >> 16)];
        }
    };
    int i = 0;
    if constexpr (T == Tint::Varying) {
        int64_t col[4] = {w.color[0], w.color[1], w.color[2], w.color[3]};
        for (; i < n; ++i) {
            ops::put<B>(d[i], ops::modulate(texel(), packColor(col)));
            for (int k = 0; k < 4; ++k)
                col[k] += w.dcolor[k];
        }
    } else {
#if defined(__SSE2__)
        if constexpr (W == Walk::Free) {
            // Inside the texels every coordinate fits 32 bits and every row number 16: four texel
            // addresses at a time.
            if (stride < 32768 && n >= 4) {
                const __m128i du4 = _mm_set1_epi32(int32_t(w.du * 4)),
                              dv4 = _mm_set1_epi32(int32_t(w.dv * 4));
                const __m128i stride4 = _mm_set1_epi32(int32_t(stride));
                __m128i u4 = _mm_setr_epi32(int32_t(u), int32_t(u + w.du), int32_t(u + 2 * w.du),
                                            int32_t(u + 3 * w.du));
                __m128i v4 = _mm_setr_epi32(int32_t(v), int32_t(v + w.dv), int32_t(v + 2 * w.dv),
                                            int32_t(v + 3 * w.dv));
                for (; i + 4 <= n; i += 4) {
                    const __m128i at = _mm_add_epi32(_mm_madd_epi16(_mm_srli_epi32(v4, 16), stride4),
                                                     _mm_srli_epi32(u4, 16));
                    const Pixel a = base[uint32_t(_mm_cvtsi128_si32(at))];
                    const Pixel b = base[uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(at, 1)))];
                    const Pixel c = base[uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(at, 2)))];
                    const Pixel e = base[uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(at, 3)))];
                    putTexels4<B, T>(d + i, ops::gather4(a, b, c, e), tint);
                    u4 = _mm_add_epi32(u4, du4), v4 = _mm_add_epi32(v4, dv4);
                }
                u += w.du * i, v += w.dv * i;
            }
        }
#endif
        for (; i + 4 <= n; i += 4) {
            Pixel a = texel(), b = texel(), c = texel(), e = texel();
            putTexels4<B, T>(d + i, ops::gather4(a, b, c, e), tint);
        }
        for (; i < n; ++i)
            ops::put<B>(d[i], tint.apply<T>(texel()));
    }
}

/// a / b rounded down, for b > 0.
PIPPALO_PIXEL_INLINE int64_t floorDiv(int64_t a, int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

/// Narrows [first, end) to the steps i where t0 + i * dt lies in [lo, hi).
PIPPALO_PIXEL_INLINE void narrowToInside(int64_t t0, int64_t dt, int64_t lo, int64_t hi, int& first,
                                         int& end) {
    if (end <= first) return;
    // Most spans lie inside from end to end: two comparisons, no division.
    const int64_t tFirst = t0 + dt * first, tLast = t0 + dt * (end - 1);
    if (tFirst >= lo && tFirst < hi && tLast >= lo && tLast < hi) return;
    int64_t a, b;
    if (dt == 0) {
        a = b = 0;
    } else if (dt > 0) {
        a = floorDiv(lo - t0 + dt - 1, dt), b = floorDiv(hi - t0 + dt - 1, dt);
    } else {
        a = floorDiv(t0 - hi, -dt) + 1, b = floorDiv(t0 - lo, -dt) + 1;
    }
    first = int(std::clamp<int64_t>(std::max<int64_t>(a, first), 0, end));
    end = int(std::clamp<int64_t>(std::min<int64_t>(b, end), first, end));
}

/// One textured span of a blend, tint and walk.
using RowFn = void (*)(Pixel*, int, const TexelWalk&, const TintOf&);

template <Mode B, Walk W> RowFn rowFor(Tint kind) {
    switch (kind) {
    case Tint::None:
        return &texturedRow<B, Tint::None, W>;
    case Tint::Grey:
        return &texturedRow<B, Tint::Grey, W>;
    case Tint::Color:
        return &texturedRow<B, Tint::Color, W>;
    default:
        return &texturedRow<B, Tint::Varying, W>;
    }
}

template <Mode B> RowFn rowFor(Tint kind, Walk walk) {
    switch (walk) {
    case Walk::Clamped:
        return rowFor<B, Walk::Clamped>(kind);
    case Walk::Free:
        return rowFor<B, Walk::Free>(kind);
    case Walk::Bilinear:
        return rowFor<B, Walk::Bilinear>(kind);
    case Walk::BilinearInside:
        return rowFor<B, Walk::BilinearInside>(kind);
    case Walk::BilinearAlongRow:
        return rowFor<B, Walk::BilinearAlongRow>(kind);
    default:
        return rowFor<B, Walk::AlongRow>(kind);
    }
}

/// The span function a polygon's rows use, chosen once per polygon.
RowFn rowFor(Blend blend, Tint kind, Walk walk) {
    switch (blend) {
    case Blend::Copy:
        return rowFor<Mode::Copy>(kind, walk);
    case Blend::Over:
        return rowFor<Mode::Over>(kind, walk);
    default:
        return rowFor<Mode::Add>(kind, walk);
    }
}

/// A colour that changes along a span, without a texture.
template <Mode B> void shadedRow(Pixel* d, int n, const int64_t* color, const int64_t* dcolor) {
    int64_t col[4] = {color[0], color[1], color[2], color[3]};
    for (int i = 0; i < n; ++i) {
        ops::put<B>(d[i], packColor(col));
        for (int k = 0; k < 4; ++k)
            col[k] += dcolor[k];
    }
}

bool usable(float f) {
    return std::isfinite(f) && std::fabs(f) < 1e7f;
}

} // namespace
} // namespace spans

namespace {
std::atomic<bool> g_filterEnlarged{true};
std::atomic<WideLoops> g_wideLoops{WideLoops::Widest};
} // namespace

void setFilterEnlarged(bool on) {
    g_filterEnlarged = on;
}

bool filterEnlarged() {
    return g_filterEnlarged;
}

void setWideLoops(WideLoops level) {
    g_wideLoops = level;
}

uint64_t Stamp::next() {
    static std::atomic<uint64_t> counter{1};
    return counter.fetch_add(1, std::memory_order_relaxed);
}

Image::Image(int w, int h, Pixel fillColor)
    : width(std::max(0, w)), height(std::max(0, h)), pixels(size_t(width) * size_t(height), fillColor),
      opaque((fillColor >> 24) == 255) {}

IRect IRect::intersect(const IRect& o) const {
    return IRect{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

Pixel premultiply(Color4B c) {
    using ops::mulChannel;
    return uint32_t(c.a) << 24 | mulChannel(c.r, c.a) << 16 | mulChannel(c.g, c.a) << 8 |
           mulChannel(c.b, c.a);
}

Color4B unpremultiply(Pixel p) {
    uint32_t a = p >> 24;
    if (a == 0) return Color4B(0, 0, 0, 0);
    auto ch = [a](uint32_t c) { return uint8_t(std::min(255u, (c * 255 + a / 2) / a)); };
    return Color4B(ch((p >> 16) & 255), ch((p >> 8) & 255), ch(p & 255), uint8_t(a));
}

void fill(Image& dst, const IRect& clip, const IRect& r, Pixel color, Blend blend) {
    IRect a = r.intersect(clip).intersect(spans::boundsOf(dst));
    if (a.empty()) return;
    for (int y = a.y0; y < a.y1; ++y)
        spans::fillRow(dst.row(y) + a.x0, a.x1 - a.x0, color, blend);
}

void copy(Image& dst, const IRect& clip, const IRect& at, const Image& src, int sx, int sy, bool mirrorX,
          bool mirrorY, Pixel tint, Blend blend) {
    // Only whole copies of texels inside the source.
    const int w = at.x1 - at.x0, h = at.y1 - at.y0;
    if (sx < 0 || sy < 0 || sx + w > src.width || sy + h > src.height) return;
    IRect r = at.intersect(clip).intersect(spans::boundsOf(dst));
    if (r.empty() || (tint == 0 && blend != Blend::Copy)) return;
    if (blend == Blend::Over && src.opaque && (tint >> 24) == 255) blend = Blend::Copy;
    const ops::TintOf t(tint);
    const ops::Tint kind = ops::tintKind(tint);
    const spans::WideCopyFn wide = spans::wideCopyFor(blend, kind, g_wideLoops);
    switch (blend) {
    case Blend::Copy:
        spans::copyRows<Blend::Copy>(kind, dst, r, src, sx, sy, at, mirrorX, mirrorY, t, wide);
        break;
    case Blend::Over:
        spans::copyRows<Blend::Over>(kind, dst, r, src, sx, sy, at, mirrorX, mirrorY, t, wide);
        break;
    case Blend::Add:
        spans::copyRows<Blend::Add>(kind, dst, r, src, sx, sy, at, mirrorX, mirrorY, t, wide);
        break;
    }
}

void polygon(Image& dst, const IRect& clip, const Corner* c, int count, const Image* texture,
             const IRect& texels, Blend blend, const Corner* outline, int outlineCount) {
    using spans::Plane;
    if (count < 3 || count > 8) return;
    for (int i = 0; i < count; ++i)
        if (!spans::usable(c[i].x) || !spans::usable(c[i].y) || !spans::usable(c[i].u) ||
            !spans::usable(c[i].v))
            return;
    // The pixels drawn lie inside the outline when there is one, inside the corners otherwise.
    const Corner* edge = outline ? outline : c;
    const int edgeCorners = outline ? outlineCount : count;
    if (edgeCorners < 3 || edgeCorners > 8) return;
    for (int i = 0; i < edgeCorners; ++i)
        if (!spans::usable(edge[i].x) || !spans::usable(edge[i].y)) return;
    const IRect tb = texture ? texels.intersect(spans::boundsOf(*texture)) : IRect{};
    if (texture && tb.empty()) return;
    const float det = (c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[2].x - c[0].x) * (c[1].y - c[0].y);
    if (std::fabs(det) < 1e-6f) return;

    bool oneColor = true, opaqueColor = true;
    for (int i = 0; i < count; ++i) {
        oneColor = oneColor && c[i].color == c[0].color;
        opaqueColor = opaqueColor && (c[i].color >> 24) == 255;
    }
    if (oneColor && c[0].color == 0 && blend != Blend::Copy) return;
    if (blend == Blend::Over && opaqueColor && (!texture || texture->opaque)) blend = Blend::Copy;
    Plane pu, pv, pc[4];
    if (texture)
        pu = spans::planeThrough(c, det, c[0].u, c[1].u, c[2].u),
        pv = spans::planeThrough(c, det, c[0].v, c[1].v, c[2].v);
    if (!oneColor)
        for (int k = 0; k < 4; ++k) {
            auto ch = [k](Pixel p) { return float((p >> (24 - 8 * k)) & 255); };
            pc[k] = spans::planeThrough(c, det, ch(c[0].color), ch(c[1].color), ch(c[2].color));
        }
    const ops::Tint kind = oneColor ? ops::tintKind(c[0].color) : ops::Tint::Varying;
    const ops::TintOf tint(c[0].color);

    // Edges in 32.32 fixed point, stepped a row at a time. Each edge's first x is computed at its own
    // first row, from its upper end, so polygons that share the edge step through the same values.
    // A convex polygon's edges form two chains from its top to its bottom (those that run down in
    // the corners' order, and those that run up), and each row meets one edge of each.
    spans::FixedEdge chains[2][8];
    int chainLength[2] = {0, 0};
    float yMin = edge[0].y, yMax = edge[0].y;
    for (int i = 0; i < edgeCorners; ++i) {
        Corner a = edge[i], b = edge[(i + 1) % edgeCorners];
        yMin = std::min(yMin, a.y), yMax = std::max(yMax, a.y);
        if (a.y == b.y) continue;
        const int chain = b.y < a.y ? 1 : 0;
        if (chain) std::swap(a, b);
        const int first = int(std::ceil(a.y - 0.5f)), end = int(std::ceil(b.y - 0.5f));
        if (end <= first) continue;
        const double slope = (double(b.x) - a.x) / (double(b.y) - a.y);
        spans::FixedEdge* list = chains[chain];
        int k = chainLength[chain]++;
        for (; k > 0 && list[k - 1].first > first; --k)
            list[k] = list[k - 1];
        list[k] = spans::FixedEdge{first, end, spans::toFixed32(a.x + (first + 0.5 - a.y) * slope),
                                   spans::toFixed32(slope)};
    }
    const int edgeCount = chainLength[0] + chainLength[1];
    const IRect area = clip.intersect(spans::boundsOf(dst));
    if (area.empty() || edgeCount < 2) return;
    const int rowStart = std::max(area.y0, int(std::ceil(std::max(yMin, float(area.y0) - 1) - 0.5f)));
    const int rowEnd = std::min(area.y1, int(std::ceil(std::min(yMax, float(area.y1) + 1) - 0.5f)));
    const int64_t left = (int64_t(area.x0) - 1) << 32, right = (int64_t(area.x1) + 1) << 32;
    // Values along every span are stepped from the corners' left edge (or the target's), whatever
    // the clip or the outline, so a pixel gets the same value however the drawing is cut up.
    float cornersLeft = c[0].x;
    for (int i = 1; i < count; ++i)
        cornersLeft = std::min(cornersLeft, c[i].x);
    const int xw = std::max(0, int(std::ceil(cornersLeft - 0.5f)));

    // Texel coordinates in 16.16 at each pixel centre: a base at pixel (0, 0) plus whole steps per
    // pixel and per row, kept in 32.32 so the row start carries no rounding.
    int64_t u00 = 0, v00 = 0, duy = 0, dvy = 0;
    spans::TexelWalk w{texture, tb, 0, 0, 0, 0, nullptr, nullptr};
    spans::RowFn clampedRow = nullptr, freeRow = nullptr;
    spans::WideRowFn wideRow = nullptr;
    bool filtered = false;
    if (texture) {
        auto base = [&](const Plane& p) {
            return spans::toFixed32(p.at0 + p.dx * (0.5 - c[0].x) + p.dy * (0.5 - c[0].y));
        };
        u00 = base(pu), v00 = base(pv);
        // Steps beyond 10^4 texels a pixel draw nothing sensible; bounding them keeps the row
        // starts (base + x * step + y * step) far inside 64 bits.
        auto step = [](float f) { return spans::toFixed32(std::clamp(double(f), -1e4, 1e4)); };
        const int64_t du32 = step(pu.dx), dv32 = step(pv.dx);
        duy = step(pu.dy), dvy = step(pv.dy);
        w.du = (du32 + 0x8000) >> 16, w.dv = (dv32 + 0x8000) >> 16;
        // Drawn larger than its texels (a texel covers more than a pixel): filtered, as a window
        // scaling linearly shows it; otherwise the nearest texel.
        const bool magnified =
            g_filterEnlarged && std::fabs(double(pu.dx) * pv.dy - double(pu.dy) * pv.dx) < 0.999;
        if (magnified) {
            clampedRow = spans::rowFor(blend, kind, spans::Walk::Bilinear);
            const spans::Walk inside =
                w.dv == 0 ? spans::Walk::BilinearAlongRow : spans::Walk::BilinearInside;
            freeRow = spans::rowFor(blend, kind, inside);
            wideRow = spans::wideRowFor(blend, kind, inside, g_wideLoops);
            filtered = true;
        } else {
            const spans::Walk inside = w.dv == 0 ? spans::Walk::AlongRow : spans::Walk::Free;
            clampedRow = spans::rowFor(blend, kind, spans::Walk::Clamped);
            freeRow = spans::rowFor(blend, kind, inside);
            wideRow = spans::wideRowFor(blend, kind, inside, g_wideLoops);
        }
        // Row starts step from these; the per-pixel step in 32.32 keeps x * du exact.
        w.u = du32, w.v = dv32;
    }
    const int64_t du32 = w.u, dv32 = w.v;
    // A span needs no clamping when both its ends sample inside: the texel under each pixel centre,
    // or, filtered, both texels either side of it in each direction.
    const int64_t in = filtered ? 0x8000 : 0, out = filtered ? 0x8000 : 0;
    const int64_t uLo = (int64_t(tb.x0) << 16) + in, uHi = (int64_t(tb.x1) << 16) - out;
    const int64_t vLo = (int64_t(tb.y0) << 16) + in, vHi = (int64_t(tb.y1) << 16) - out;
    // The varying colour likewise, in 32.32 at pixel (0, 0), stepped in 16.16 along a span.
    int64_t c00[4] = {}, dcx[4] = {}, dcy[4] = {}, color[4] = {}, dcolor[4] = {};
    if (kind == ops::Tint::Varying)
        for (int k = 0; k < 4; ++k) {
            c00[k] = spans::toFixed32(pc[k](0.5f, 0.5f, c[0].x, c[0].y));
            dcx[k] = spans::toFixed32(std::clamp(double(pc[k].dx), -1e4, 1e4));
            dcy[k] = spans::toFixed32(std::clamp(double(pc[k].dy), -1e4, 1e4));
            dcolor[k] = (dcx[k] + 0x8000) >> 16;
        }
    w.color = color, w.dcolor = dcolor;
    // One row between the two edges' x (32.32 fixed point) at its centre.
    auto drawRow = [&](int y, int64_t xa, int64_t xb) {
        int64_t xl = std::min(xa, xb), xr = std::max(xa, xb);
        if (!(xl < xr)) return;
        xl = std::clamp(xl, left, right), xr = std::clamp(xr, left, right);
        // The first and last pixel centres (x + 0.5) at or right of xl and left of xr.
        const int x0 = std::max(area.x0, spans::ceilCentre(xl));
        const int x1 = std::min(area.x1, spans::ceilCentre(xr));
        if (x1 <= x0) return;
        Pixel* d = dst.row(y) + x0;
        const int n = x1 - x0;
        const int skip = x0 - xw;
        if (kind == ops::Tint::Varying)
            for (int k = 0; k < 4; ++k)
                color[k] =
                    ((c00[k] + int64_t(xw) * dcx[k] + int64_t(y) * dcy[k] + 0x8000) >> 16) + dcolor[k] * skip;
        if (!texture) {
            if (kind == ops::Tint::Varying) {
                switch (blend) {
                case Blend::Copy:
                    spans::shadedRow<Blend::Copy>(d, n, color, dcolor);
                    break;
                case Blend::Over:
                    spans::shadedRow<Blend::Over>(d, n, color, dcolor);
                    break;
                case Blend::Add:
                    spans::shadedRow<Blend::Add>(d, n, color, dcolor);
                    break;
                }
            } else {
                spans::fillRow(d, n, c[0].color, blend);
            }
            return;
        }
        const int64_t u32 = u00 + int64_t(xw) * du32 + int64_t(y) * duy;
        const int64_t v32 = v00 + int64_t(xw) * dv32 + int64_t(y) * dvy;
        w.u = ((u32 + 0x8000) >> 16) + w.du * skip, w.v = ((v32 + 0x8000) >> 16) + w.dv * skip;
        // The walk is straight, so the pixels that need no clamping are one run: clamped pixels
        // before it and after it, the run itself on the fast path.
        int a = 0, b = n;
        spans::narrowToInside(w.u, w.du, uLo, uHi, a, b);
        // A filtered row above the middle of the texels' first row or below their last one weighs
        // one row of texels twice, clamped: its run is filtered along that row, as if it lay on it.
        int64_t vRun = w.v;
        if (filtered && w.dv == 0 && (w.v < vLo || w.v >= vHi))
            vRun = (std::clamp<int64_t>((w.v - 0x8000) >> 16, tb.y0, tb.y1 - 1) << 16) + 0x8000;
        else
            spans::narrowToInside(w.v, w.dv, vLo, vHi, a, b);
        if (b <= a) {
            clampedRow(d, n, w, tint);
            return;
        }
        // The walk is moved along in place (a copy of it would cost more than the shortest runs).
        const int64_t u = w.u, v = w.v;
        if (a > 0) clampedRow(d, a, w, tint);
        w.u = u + w.du * a, w.v = vRun + w.dv * a;
        int wide = 0;
        if (wideRow) {
            wide = wideRow(d + a, b - a, w, tint);
            w.u += w.du * wide, w.v += w.dv * wide;
        }
        if (a + wide < b) freeRow(d + a + wide, b - a - wide, w, tint);
        if (b < n) {
            w.u = u + w.du * b, w.v = v + w.dv * b;
            clampedRow(d + b, n - b, w, tint);
        }
    };
    // Rows run in stretches bounded by the same two edges, whose x steps by a whole step a row.
    int at[2] = {0, 0};
    for (int y = rowStart; y < rowEnd;) {
        for (int k = 0; k < 2; ++k)
            while (at[k] < chainLength[k] && y >= chains[k][at[k]].end)
                ++at[k];
        if (at[0] == chainLength[0] || at[1] == chainLength[1]) break;
        const spans::FixedEdge& e0 = chains[0][at[0]];
        const spans::FixedEdge& e1 = chains[1][at[1]];
        if (y < e0.first || y < e1.first) {
            y = std::max(e0.first, e1.first);
            continue;
        }
        const int stretchEnd = std::min({e0.end, e1.end, rowEnd});
        int64_t xa = e0.x + int64_t(y - e0.first) * e0.step, xb = e1.x + int64_t(y - e1.first) * e1.step;
        for (; y < stretchEnd; ++y, xa += e0.step, xb += e1.step)
            drawRow(y, xa, xb);
    }
}

} // namespace engine::raster
