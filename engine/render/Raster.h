// Software rasterization into 32-bit premultiplied pixels: fills, straight copies and textured convex
// polygons (nearest sampling, bilinear where enlarged), each limited to a clip rectangle.
#pragma once

#include "engine/base/Types.h"

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace engine::raster {

/// A premultiplied colour packed as 0xAARRGGBB.
using Pixel = uint32_t;

/// An allocator that leaves new elements uninitialised unless given a value: the pixels of an image
/// that is converted or drawn into right away are not cleared first.
template <class T> struct UninitializedAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = UninitializedAllocator<U>; };
    UninitializedAllocator() = default;
    template <class U> UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        if constexpr (sizeof...(Args) == 0)
            ::new (static_cast<void*>(p)) U;
        else
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

/// A number no other image has had in this process; a copy gets a new one. Whoever changes an
/// image's pixels after it was first drawn from renews it, so equal stamps mean equal pixels.
struct Stamp {
    uint64_t value = next();
    Stamp() = default;
    Stamp(const Stamp&) : value(next()) {}
    Stamp& operator=(const Stamp&) {
        value = next();
        return *this;
    }
    void renew() { value = next(); }
    static uint64_t next();
};

/// An image of premultiplied pixels, rows from the top.
struct Image {
    int width = 0, height = 0;
    std::vector<Pixel, UninitializedAllocator<Pixel>> pixels;
    bool opaque = false; ///< every pixel has full alpha
    Stamp stamp;

    Image() = default;
    Image(int w, int h, Pixel fill = 0);
    Pixel* row(int y) { return pixels.data() + size_t(y) * size_t(width); }
    const Pixel* row(int y) const { return pixels.data() + size_t(y) * size_t(width); }
};

/// A half-open rectangle of whole pixels, y down.
struct IRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    IRect intersect(const IRect& o) const;
    bool contains(const IRect& o) const { return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1; }
};

/// How a drawn pixel meets the one below: source over, added light, or replacing it.
enum class Blend { Over, Add, Copy };

Pixel premultiply(Color4B c);
Color4B unpremultiply(Pixel p);

/// Fills a rectangle with one colour.
void fill(Image& dst, const IRect& clip, const IRect& r, Pixel color, Blend blend);

/// Copies texels one to one into `at` (its size is the copy's size). The texel of target pixel
/// (x, y) is (sx + x - at.x0, sy + y - at.y0), counted from the far side when mirrored. `tint` is a
/// premultiplied colour every texel is multiplied by (0xFFFFFFFF leaves them as they are).
void copy(Image& dst, const IRect& clip, const IRect& at, const Image& src, int sx, int sy, bool mirrorX,
          bool mirrorY, Pixel tint, Blend blend);

/// A corner of a polygon: a target position (pixels, y down), texture coordinates in texels and a
/// premultiplied colour.
struct Corner {
    float x = 0, y = 0;
    float u = 0, v = 0;
    Pixel color = 0xFFFFFFFFu;
};

/// Draws a convex polygon of up to eight corners: every pixel whose centre is inside it, under the
/// top-left rule, so polygons that share an edge never both draw a pixel on it. Texture coordinates
/// and colours run linearly across it, as the first three corners set them. With a texture, each
/// pixel takes the nearest texel (kept inside `texels`) times the colour, or, where the texture is
/// drawn larger than its texels, the four nearest weighed bilinearly; without one, the colour.
/// A pixel's values do not depend on the clip, so a polygon drawn in parts draws what it draws whole.
///
/// An `outline` (a convex polygon of up to eight corners inside the first, positions only) limits
/// the pixels drawn to those inside it; they take the values the corners give them.
void polygon(Image& dst, const IRect& clip, const Corner* corners, int count, const Image* texture,
             const IRect& texels, Blend blend, const Corner* outline = nullptr, int outlineCount = 0);

/// Whether textures drawn larger than their texels are filtered bilinearly (on unless turned off,
/// which benchmarks do to measure what filtering costs). Applies to later draws.
void setFilterEnlarged(bool on);
bool filterEnlarged();

/// Which of the CPU's vector loops spans use, eight pixels a step: none (four a step alone) or AVX2
/// (the default). A level the CPU lacks falls back to none. Every level draws the same pixels, which
/// tests check by choosing them. Applies to later draws.
enum class WideLoops { None, Avx2 };
void setWideLoops(WideLoops level);

/// The widest level this CPU has and this build compiles (None where either lacks eight-wide loops).
WideLoops availableWideLoops();

} // namespace engine::raster
