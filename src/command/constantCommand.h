// Names of the physics categories the play scene gives its bodies.
#pragma once

#include <cstdint>

/// Category of whirlpools (bits 0011).
inline constexpr uint32_t WHIRLPOOL_TYPE = 0x03;
/// Category of balls (bits 0001).
inline constexpr uint32_t BALL_TYPE = 0x01;
/// Category name of the hidden walls.
inline constexpr uint32_t HIDDENWALL_TYPE = 3;
