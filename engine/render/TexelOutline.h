// The outline of a frame's visible texels: eight sides at steps of 45 degrees around every texel
// that is not fully transparent, so a sprite turned or scaled can skip the clear texels around it.
#pragma once

#include "engine/render/Raster.h"

#include <cstdint>
#include <unordered_map>

namespace engine::raster {

/// A convex polygon in texel coordinates (count 0: none, draw the whole rectangle).
struct TexelOutline {
    int count = 0;
    float u[8] = {}, v[8] = {};
};

/// The outline of the texels `r` of `img`: it holds every texel that is not clear, grown by half a
/// texel so that filtering, which weighs texels up to one texel away, stays inside it too, and never
/// leaves `r`. None when it would not leave out at least a tenth of the rectangle.
TexelOutline outlineOf(const Image& img, const IRect& r);

/// Outlines already worked out, by image and rectangle. Images never change their pixels under one
/// stamp, so an outline stays right for as long as the image lives.
class TexelOutlines {
  public:
    const TexelOutline& get(const Image& img, const IRect& r);

  private:
    struct Key {
        uint64_t stamp;
        IRect r;
        bool operator==(const Key& o) const {
            return stamp == o.stamp && r.x0 == o.r.x0 && r.y0 == o.r.y0 && r.x1 == o.r.x1 && r.y1 == o.r.y1;
        }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    std::unordered_map<Key, TexelOutline, KeyHash> known_;
};

} // namespace engine::raster
