// The game's own notices to the player, in Japanese and English, chosen by the player's language
// setting (the framework's text table is one fixed table and never follows it).
#pragma once

#include <string>
#include <vector>

/// The notices the game shows in its own words.
enum class GameText {
    StoreUnavailable, ///< a coin pack in a build without a store
    NoEnergy,         ///< START without energy; #1 is the time to the next unit
    NotEnoughCoins,   ///< a refill with too few coins; #1 is the price
    PageNotOpened,    ///< a web page could not be opened; #1 is its address
    ShareSaved,       ///< a shared screenshot was saved; #1 is the file
    ShareNotSaved,    ///< a shared screenshot could not be saved
    ShareCopied,      ///< the share text is on the clipboard
};

/// The text in a language ("en" English, anything else Japanese), with "#1", "#2" ... replaced by
/// the arguments as they are.
std::string gameTextIn(GameText id, const std::string& language, const std::vector<std::string>& args = {});
/// The text in the player's language.
std::string gameText(GameText id, const std::vector<std::string>& args = {});

/// The font size of a notice that carries an address or a file name, so that most fit on a line.
inline constexpr float LONG_NOTICE_SIZE = 26;
