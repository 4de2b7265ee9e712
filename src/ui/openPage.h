// Opening a web page outside the game, with the player told when it could not be opened.
#pragma once

#include <string>

/// Opens the address in the desktop's (or the phone's) browser; when that fails, a scrolling
/// message in the player's language says so and shows the address, so it can be typed by hand.
void openPage(const std::string& url);
