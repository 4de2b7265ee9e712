// The pippalo application: command line, window or headless backend, desktop services, main loop.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace shell {

/// Runs the game as the arguments (after the program name) ask and returns the exit code: 0 done,
/// 1 no display or a failed script check, 2 a bad command line or a malformed script.
int runShell(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace shell
