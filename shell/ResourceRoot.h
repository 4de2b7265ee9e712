// Where the game's assets are: the folder that holds res/.
#pragma once

#include <string>
#include <vector>

namespace shell {

/// Where the assets were looked for, and where they were found.
struct ResourceSearch {
    /// The folder holding res/; empty when no folder looked at holds it.
    std::string root;
    /// Every folder looked at, in order.
    std::vector<std::string> tried;
    /// Set when PIPPALO_DATA named the folder: it is then the only one looked at.
    bool fromEnvironment = false;
    /// What to tell the player when nothing was found.
    std::string error() const;
};

/// Looks for the assets in the order an installed and a freshly built game need: the folder named by
/// dataEnv (PIPPALO_DATA) when it is set; else ../share/pippalo next to the executable at exePath
/// (an installed game, wherever it was installed); else, for an executable inside the build folder
/// buildDir, the source tree sourceDir.
ResourceSearch findResourceRoot(const char* dataEnv, const std::string& exePath, const std::string& buildDir,
                                const std::string& sourceDir);

/// The same for this process: PIPPALO_DATA, /proc/self/exe, and the folders this build was made in.
ResourceSearch findResourceRoot();

} // namespace shell
