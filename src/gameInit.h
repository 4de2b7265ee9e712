// The game's energy constants and its one-time initialisation.
#pragma once

/// Maximum units of energy.
inline constexpr int MAX_POWER = 5;
/// Seconds to regain one unit of energy.
inline constexpr int GET_POWER_TIME = 300;
