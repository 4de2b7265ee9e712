// Where the game may write on this desktop: the data folder and the pictures folder.
#pragma once

#include <string>

namespace native::desktop {

/// The data folder, created on demand: the settings' folder, else $XDG_DATA_HOME/pippalo, else
/// ~/.local/share/pippalo, else (no HOME) this user's own pippalo-UID in the temporary folder, 0700.
std::string dataDir();
/// The pictures folder: the settings' folder, else XDG's pictures folder (environment or
/// user-dirs.dirs) when it exists, else the data folder.
std::string picturesDir();

} // namespace native::desktop
