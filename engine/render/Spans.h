// What a textured span of a polygon is drawn from, shared by the span loops of each CPU width.
#pragma once

#include "engine/render/PixelOps.h"
#include "engine/render/Raster.h"

#include <cstdint>

namespace engine::raster::spans {

/// One span of a textured polygon: texel coordinates in 1/65536 texel, stepped per pixel.
struct TexelWalk {
    const Image* tex;
    IRect bounds;
    int64_t u, v, du, dv;
    const int64_t* color;  ///< the varying tint at the span's start (alpha, red, green, blue; 16.16)
    const int64_t* dcolor; ///< and its step per pixel
};

/// How texel coordinates move along a span: anywhere but kept inside the texels, anywhere inside
/// them already, or along one row of them (axis-aligned scaling); or, for a texture drawn larger
/// than its texels, with the four nearest texels weighed (bilinear): kept inside, anywhere inside
/// already, or along one row inside.
enum class Walk { Clamped, Free, AlongRow, Bilinear, BilinearInside, BilinearAlongRow };

/// Draws the first pixels of a span with eight-wide vector loops and returns how many it drew (a multiple of
/// four or eight); the rest are left to the four-wide loop, which gives every pixel the same value.
using WideRowFn = int (*)(Pixel*, int, const TexelWalk&, const ops::TintOf&);

/// Draws the first texels of an unmirrored row copy with eight-wide vector loops and returns how many it drew
/// (a multiple of eight); the rest are left to the four-wide loop.
using WideCopyFn = int (*)(Pixel*, const Pixel*, int, const ops::TintOf&);

/// The row copy of a blend and a constant tint in the widest loops the CPU has up to `level`, or
/// null when that is none.
WideCopyFn wideCopyFor(Blend blend, ops::Tint kind, WideLoops level);

/// The loop of a walk inside the texels (Free, AlongRow or BilinearAlongRow) with a constant tint in
/// the widest loops the CPU has up to `level`, or null when that is none or the walk has no such
/// loop.
WideRowFn wideRowFor(Blend blend, ops::Tint kind, Walk walk, WideLoops level);

} // namespace engine::raster::spans
