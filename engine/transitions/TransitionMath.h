// Small shared pieces of the transitions: easing curves and the tile grid over the design size.
#pragma once

#include "engine/base/Types.h"

#include <algorithm>
#include <cmath>

namespace engine::transition_math {

/// pi, in float.
inline constexpr float PI = 3.14159265358979f;

/// Clamps to 0..1.
inline float clamp01(float t) {
    return std::clamp(t, 0.f, 1.f);
}
/// Starts fast and slows down (rate 2: the square root).
inline float easeOut(float t, float rate) {
    return std::pow(clamp01(t), 1.f / rate);
}
/// Starts slowly and speeds up.
inline float easeIn(float t, float rate) {
    return std::pow(clamp01(t), rate);
}
/// Slow at both ends.
inline float easeInOut(float t, float rate) {
    t = clamp01(t) * 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1.f - 0.5f * std::pow(2.f - t, rate);
}
/// Where t lies between a and b, as 0..1.
inline float phase(float t, float a, float b) {
    return b > a ? clamp01((t - a) / (b - a)) : (t >= b ? 1.f : 0.f);
}
/// Rounds a colour channel.
inline uint8_t channel(float v) {
    return uint8_t(std::lround(std::clamp(v, 0.f, 255.f)));
}

/// Nearly square tiles over the design size, with edges on whole pixels so neighbours meet exactly.
struct TileGrid {
    int cols = 1, rows = 1;
    Size size;
    TileGrid(Size s, int columns) : cols(std::max(1, columns)), size(s) {
        float tile = s.width / float(cols);
        rows = tile > 0 ? std::max(1, int(std::ceil(s.height / tile - 0.01f))) : 1;
    }
    /// The left edge of column i (i == cols: the right edge of the last one).
    float x(int i) const { return std::round(size.width * float(i) / float(cols)); }
    /// The bottom edge of row j, counted from the bottom.
    float y(int j) const { return std::round(size.height * float(j) / float(rows)); }
    /// The rectangle of tile (i, j).
    Rect tile(int i, int j) const { return Rect(x(i), y(j), x(i + 1) - x(i), y(j + 1) - y(j)); }
    int count() const { return cols * rows; }
};

} // namespace engine::transition_math
