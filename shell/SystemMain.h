// The seam between the shell and the system: the one call that starts whatever the game shows.
#pragma once

namespace shell {

/// Registers the shell's demo scene beside the system's scenes and runs the system's main, which
/// enters the loading scene.
void runSystemMain();

} // namespace shell
