// The command line of the benchmarks that time rounds of a fixed workload: --rounds N and one count
// of their own (frames, passes...).
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

/// Reads "--rounds N" and "--<countName> N" (each at least 1); false, with a message, for any other
/// option.
inline bool readRoundArgs(int argc, char** argv, int& rounds, const std::string& countName, int& count) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        int v = std::atoi(argv[i + 1]);
        if (a == "--rounds")
            rounds = std::max(1, v);
        else if (a == "--" + countName)
            count = std::max(1, v);
        else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return false;
        }
    }
    return true;
}
