// The game's energy constants and its one-time initialisation.
#pragma once

/// Maximum units of energy.
inline constexpr int MAX_POWER = 5;
/// Seconds to regain one unit of energy.
inline constexpr int GET_POWER_TIME = 300;

/// Sets the game's services and globals up (texts, framework services, Command, Player); the first
/// call does the work, later ones do nothing. The design size must be final before it runs.
void gameInit();
/// Forgets that gameInit ran, so the next call sets everything up afresh (tests).
void resetGameInit();
