// Small helpers shared by the interval actions: interpolation that lands exactly on its ends.
#pragma once

#include "engine/base/Types.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

/// a at t = 0, exactly b at t = 1, and extrapolates beyond (eases that overshoot rely on it).
inline float lerp(float a, float b, float t) {
    return a * (1 - t) + b * t;
}
inline Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
}
/// Interpolates an 8-bit channel, rounded and kept within 0..255.
inline uint8_t lerpChannel(uint8_t a, uint8_t b, float t) {
    return uint8_t(std::clamp(std::lround(lerp(float(a), float(b), t)), 0L, 255L));
}
/// A duration that is negative or not a number counts as zero: the action then ends at once.
inline float sanitizeDuration(float d) {
    return d > 0 ? d : 0.f;
}

} // namespace engine
