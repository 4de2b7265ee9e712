// Pixel loops of the software renderer, specialised per blend and per tint, four pixels at a time
// where they can be.
#include "engine/render/Raster.h"

#include "engine/render/PixelOps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::raster {

namespace spans {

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

/// n texels from s, stepping by `step` (1 or -1), onto d.
template <Mode B, Tint T> void copyRow(Pixel* d, const Pixel* s, int n, int step, const TintOf& tint) {
    if constexpr (B == Mode::Copy && T == Tint::None) {
        if (step == 1) {
            std::memcpy(d, s, size_t(n) * sizeof(Pixel));
            return;
        }
    }
    int i = 0;
    if (step == 1) {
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
              const TintOf& tint) {
    for (int y = r.y0; y < r.y1; ++y) {
        int ty = my ? sy + (at.y1 - 1 - y) : sy + (y - at.y0);
        int tx = mx ? sx + (at.x1 - 1 - r.x0) : sx + (r.x0 - at.x0);
        copyRow<B, T>(dst.row(y) + r.x0, src.row(ty) + tx, r.x1 - r.x0, mx ? -1 : 1, tint);
    }
}

template <Mode B>
void copyRows(Tint kind, Image& dst, const IRect& r, const Image& src, int sx, int sy, const IRect& at,
              bool mx, bool my, const TintOf& tint) {
    switch (kind) {
    case Tint::None:
        copyRows<B, Tint::None>(dst, r, src, sx, sy, at, mx, my, tint);
        break;
    case Tint::Grey:
        copyRows<B, Tint::Grey>(dst, r, src, sx, sy, at, mx, my, tint);
        break;
    default:
        copyRows<B, Tint::Color>(dst, r, src, sx, sy, at, mx, my, tint);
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

/// An edge of a polygon, from its upper to its lower end.
struct Edge {
    float y0, y1, x0, slope;
};

/// One span of a textured polygon: texel coordinates in 1/65536 texel, stepped per pixel.
struct TexelWalk {
    const Image* tex;
    IRect bounds;
    int64_t u, v, du, dv;
    const float* color;  ///< the varying tint at the span's start (alpha, red, green, blue)
    const float* dcolor; ///< and its step per pixel
};

/// A premultiplied colour from float channels (alpha, red, green, blue).
PIPPALO_PIXEL_INLINE Pixel packColor(const float* col) {
    auto ch = [&](int k) { return uint32_t(std::clamp(col[k], 0.f, 255.f) + 0.5f); };
    uint32_t a = ch(0);
    return a << 24 | std::min(ch(1), a) << 16 | std::min(ch(2), a) << 8 | std::min(ch(3), a);
}

/// How texel coordinates move along a span: anywhere but kept inside the texels, anywhere inside
/// them already, or along one row of them (axis-aligned scaling).
enum class Walk { Clamped, Free, AlongRow };

template <Mode B, Tint T, Walk W> void texturedRow(Pixel* d, int n, const TexelWalk& w, const TintOf& tint) {
    const int64_t uMin = int64_t(w.bounds.x0) * 65536, uMax = int64_t(w.bounds.x1) * 65536 - 1;
    const int64_t vMin = int64_t(w.bounds.y0) * 65536, vMax = int64_t(w.bounds.y1) * 65536 - 1;
    const Pixel* base = w.tex->pixels.data();
    const size_t stride = size_t(w.tex->width);
    const Pixel* row = base + size_t(std::clamp(w.v, vMin, vMax) >> 16) * stride;
    int64_t u = w.u, v = w.v;
    auto texel = [&]() {
        if constexpr (W == Walk::AlongRow) {
            Pixel p = row[size_t(u >> 16)];
            u += w.du;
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
        float col[4] = {w.color[0], w.color[1], w.color[2], w.color[3]};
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
                    ops::put4<B>(d + i, tint.apply4<T>(ops::gather4(a, b, c, e)));
                    u4 = _mm_add_epi32(u4, du4), v4 = _mm_add_epi32(v4, dv4);
                }
                u += w.du * i, v += w.dv * i;
            }
        }
#endif
        for (; i + 4 <= n; i += 4) {
            Pixel a = texel(), b = texel(), c = texel(), e = texel();
            ops::put4<B>(d + i, tint.apply4<T>(ops::gather4(a, b, c, e)));
        }
        for (; i < n; ++i)
            ops::put<B>(d[i], tint.apply<T>(texel()));
    }
}

template <Mode B, Tint T>
void texturedRow(bool clamp, Pixel* d, int n, const TexelWalk& w, const TintOf& tint) {
    if (clamp)
        texturedRow<B, T, Walk::Clamped>(d, n, w, tint);
    else if (w.dv == 0)
        texturedRow<B, T, Walk::AlongRow>(d, n, w, tint);
    else
        texturedRow<B, T, Walk::Free>(d, n, w, tint);
}

template <Mode B>
void texturedRow(Tint kind, bool clamp, Pixel* d, int n, const TexelWalk& w, const TintOf& tint) {
    switch (kind) {
    case Tint::None:
        texturedRow<B, Tint::None>(clamp, d, n, w, tint);
        break;
    case Tint::Grey:
        texturedRow<B, Tint::Grey>(clamp, d, n, w, tint);
        break;
    case Tint::Color:
        texturedRow<B, Tint::Color>(clamp, d, n, w, tint);
        break;
    case Tint::Varying:
        texturedRow<B, Tint::Varying>(clamp, d, n, w, tint);
        break;
    }
}

/// A colour that changes along a span, without a texture.
template <Mode B> void shadedRow(Pixel* d, int n, const float* color, const float* dcolor) {
    float col[4] = {color[0], color[1], color[2], color[3]};
    for (int i = 0; i < n; ++i) {
        ops::put<B>(d[i], packColor(col));
        for (int k = 0; k < 4; ++k)
            col[k] += dcolor[k];
    }
}

bool usable(float f) {
    return std::isfinite(f) && std::fabs(f) < 1e7f;
}

/// Texels (or texels per pixel) in 1/65536 texel.
int64_t toFixed(float f) {
    return int64_t(std::floor(double(std::clamp(f, -1e6f, 1e6f)) * 65536.0 + 0.5));
}

} // namespace spans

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
    switch (blend) {
    case Blend::Copy:
        spans::copyRows<Blend::Copy>(kind, dst, r, src, sx, sy, at, mirrorX, mirrorY, t);
        break;
    case Blend::Over:
        spans::copyRows<Blend::Over>(kind, dst, r, src, sx, sy, at, mirrorX, mirrorY, t);
        break;
    case Blend::Add:
        spans::copyRows<Blend::Add>(kind, dst, r, src, sx, sy, at, mirrorX, mirrorY, t);
        break;
    }
}

void polygon(Image& dst, const IRect& clip, const Corner* c, int count, const Image* texture,
             const IRect& texels, Blend blend) {
    using spans::Plane;
    if (count < 3 || count > 8) return;
    for (int i = 0; i < count; ++i)
        if (!spans::usable(c[i].x) || !spans::usable(c[i].y) || !spans::usable(c[i].u) ||
            !spans::usable(c[i].v))
            return;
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

    spans::Edge edges[8];
    int edgeCount = 0;
    float yMin = c[0].y, yMax = c[0].y;
    for (int i = 0; i < count; ++i) {
        Corner a = c[i], b = c[(i + 1) % count];
        yMin = std::min(yMin, a.y), yMax = std::max(yMax, a.y);
        if (a.y == b.y) continue;
        // The same arithmetic from the same end for both polygons that share this edge.
        if (b.y < a.y) std::swap(a, b);
        edges[edgeCount++] = spans::Edge{a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y)};
    }
    const IRect area = clip.intersect(spans::boundsOf(dst));
    if (area.empty()) return;
    const int rowStart = std::max(area.y0, int(std::ceil(std::max(yMin, float(area.y0) - 1) - 0.5f)));
    const int rowEnd = std::min(area.y1, int(std::ceil(std::min(yMax, float(area.y1) + 1) - 0.5f)));
    for (int y = rowStart; y < rowEnd; ++y) {
        const float yc = float(y) + 0.5f;
        float xl = 1e30f, xr = -1e30f;
        for (int e = 0; e < edgeCount; ++e) {
            const spans::Edge& E = edges[e];
            if (yc < E.y0 || yc >= E.y1) continue;
            float x = E.x0 + (yc - E.y0) * E.slope;
            xl = std::min(xl, x), xr = std::max(xr, x);
        }
        if (!(xl < xr)) continue;
        xl = std::clamp(xl, float(area.x0) - 1, float(area.x1) + 1);
        xr = std::clamp(xr, float(area.x0) - 1, float(area.x1) + 1);
        const int x0 = std::max(area.x0, int(std::ceil(xl - 0.5f)));
        const int x1 = std::min(area.x1, int(std::ceil(xr - 0.5f)));
        if (x1 <= x0) continue;
        Pixel* d = dst.row(y) + x0;
        const int n = x1 - x0;
        const float px = float(x0) + 0.5f;
        float color[4] = {}, dcolor[4] = {};
        if (kind == ops::Tint::Varying)
            for (int k = 0; k < 4; ++k)
                color[k] = pc[k](px, yc, c[0].x, c[0].y), dcolor[k] = pc[k].dx;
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
            continue;
        }
        const float u0 = pu(px, yc, c[0].x, c[0].y), v0 = pv(px, yc, c[0].x, c[0].y);
        spans::TexelWalk w{texture,
                           tb,
                           spans::toFixed(u0),
                           spans::toFixed(v0),
                           spans::toFixed(pu.dx),
                           spans::toFixed(pv.dx),
                           color,
                           dcolor};
        // No clamping is needed when both ends of the span lie inside (the walk is straight).
        const int64_t lastU = w.u + w.du * (n - 1), lastV = w.v + w.dv * (n - 1);
        auto inside = [](int64_t t, int lo, int hi) {
            return t >= int64_t(lo) * 65536 && t < int64_t(hi) * 65536;
        };
        const bool clamp = !(inside(w.u, tb.x0, tb.x1) && inside(lastU, tb.x0, tb.x1) &&
                             inside(w.v, tb.y0, tb.y1) && inside(lastV, tb.y0, tb.y1));
        switch (blend) {
        case Blend::Copy:
            spans::texturedRow<Blend::Copy>(kind, clamp, d, n, w, tint);
            break;
        case Blend::Over:
            spans::texturedRow<Blend::Over>(kind, clamp, d, n, w, tint);
            break;
        case Blend::Add:
            spans::texturedRow<Blend::Add>(kind, clamp, d, n, w, tint);
            break;
        }
    }
}

} // namespace engine::raster
