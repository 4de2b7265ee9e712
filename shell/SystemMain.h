// The seam between the shell and the system: the one call that starts whatever the game shows.
#pragma once

namespace shell {

/// Registers the scenes the system offers (in the scene registry) and enters the first one. Until
/// the game's own start-up exists this is the engine demo.
void runSystemMain();

} // namespace shell
