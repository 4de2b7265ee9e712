// Running the executable's entry inside a test process, afresh each time, as the executable does.
#pragma once

#include "shell/App.h"
#include "src/app/data/play.h"
#include "src/gameInit.h"

#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

/// What one run gave: its exit code and both output streams.
struct FreshRun {
    int code = -1;
    std::string out, err;
};

/// Runs `pippalo ARGS`. The game's initialisation and profile outlive a run inside one process, so
/// each run first resets them and starts from its own data folder.
inline FreshRun runFresh(const std::vector<std::string>& args) {
    resetGameInit();
    play::resetInstance();
    std::ostringstream out, err;
    FreshRun r;
    r.code = shell::runShell(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

} // namespace testing_support
