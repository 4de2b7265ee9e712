// What the benchmarks that time rounds of a fixed workload share: their command line (--rounds N and
// one count of their own), the clock and the median.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;

/// Seconds since t0.
inline double secondsSince(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

/// The median; 0 for none.
inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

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
