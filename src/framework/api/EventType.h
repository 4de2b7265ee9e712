// The framework's command event ids, sent through the event centre.
#pragma once

/// Player data read (deserialised).
inline constexpr int COMMAND_PLAYER_BYTESREAD = 1;
/// Beginners' guide finished.
inline constexpr int COMMAND_GUIDE_OVER = 2;
/// Server time received.
inline constexpr int COMMAND_SERVER_DATE = 3;
/// Energy changed.
inline constexpr int COMMAND_PLAYER_ENERGY_UPDATE = 100;
/// Diamonds changed.
inline constexpr int COMMAND_PLAYER_DIAMOND_UPDATE = 101;
/// Coins changed.
inline constexpr int COMMAND_PLAYER_COIN_UPDATE = 102;
/// Player name changed.
inline constexpr int COMMAND_PLAYER_NAME_UPDATE = 103;
/// One item changed.
inline constexpr int COMMAND_PLAYER_PROP_UPDATE = 104;
/// Bag changed.
inline constexpr int COMMAND_PLAYER_BUNDLE_UPDATE = 105;
/// One daily state changed.
inline constexpr int COMMAND_DAILYSTATE_UPDATE = 106;
/// All daily states changed.
inline constexpr int COMMAND_DAILYSTATE_UPDATE_ALL = 107;
/// One state changed.
inline constexpr int COMMAND_STATE_UPDATE = 108;
/// All states changed.
inline constexpr int COMMAND_STATE_UPDATE_ALL = 109;
/// Chat message received.
inline constexpr int COMMAND_CHAT_UPDATE = 110;
/// Chat reset.
inline constexpr int COMMAND_CHAT_RESET = 111;
/// One hero changed.
inline constexpr int COMMAND_HERO_UPDATE = 112;
