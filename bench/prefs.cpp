// Cost of one durable preference set, against the floor of any durable write: appending the set's
// own bytes (its key and value) to a log and syncing their data (fdatasync). Rounds of both are
// interleaved and each round's ratio taken, so the machine's drift between runs cancels out.
//
//   bench_prefs                 ratios over 15 rounds of 100 sets
//   bench_prefs --rounds 30     more rounds
//   bench_prefs --sets 200      sets per round
#include "native/desktop/SqlitePreferenceStore.h"

#include "bench/Rounds.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

/// The key and value of the i-th set, the same for the baseline and the store.
std::string keyOf(int i) {
    return "KEY" + std::to_string(i % 8);
}
std::string valueOf(int i) {
    return std::to_string(i);
}

/// The floor: `n` records appended to a log, each synced before the next.
double appendRound(int fd, int first, int n) {
    auto t0 = Clock::now();
    for (int i = first; i < first + n; ++i) {
        const std::string record = keyOf(i) + '=' + valueOf(i) + '\n';
        if (::write(fd, record.data(), record.size()) != ssize_t(record.size()) || ::fdatasync(fd) != 0) {
            std::perror("bench_prefs: baseline write");
            std::exit(1);
        }
    }
    return secondsSince(t0) / n;
}

/// `n` sets, each durable when it returns.
double setRound(native::desktop::SqlitePreferenceStore& store, int first, int n) {
    auto t0 = Clock::now();
    for (int i = first; i < first + n; ++i)
        store.setStringForKey(keyOf(i), valueOf(i));
    return secondsSince(t0) / n;
}

double getRound(native::desktop::SqlitePreferenceStore& store, int first, int n) {
    auto t0 = Clock::now();
    size_t bytes = 0;
    for (int i = first; i < first + n; ++i)
        bytes += store.getStringForKey(keyOf(i)).size();
    const double s = secondsSince(t0) / n;
    if (bytes == 0) std::fprintf(stderr, "bench_prefs: the store read nothing back\n");
    return s;
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 15, sets = 100;
    if (!readRoundArgs(argc, argv, rounds, "sets", sets)) return 2;
    std::string tmpl = (std::filesystem::temp_directory_path() / "pippalo-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 1;
    const std::string dir = tmpl;
    int fd = ::open((dir + "/baseline.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return 1;
    // Each round opens the store afresh, as a game session does: the log it writes then grows with
    // every commit, as the baseline's does.
    std::vector<double> floor, set, get, setRatio, getRatio;
    int next = 0;
    for (int r = 0; r < rounds; ++r) {
        const std::string path = dir + "/prefs" + std::to_string(r) + ".sqlite";
        {
            native::desktop::SqlitePreferenceStore store(path);
            const double f = appendRound(fd, next, sets);
            const double s = setRound(store, next, sets);
            const double g = getRound(store, next, sets);
            floor.push_back(f), set.push_back(s), get.push_back(g);
            setRatio.push_back(s / f), getRatio.push_back(g / f);
        }
        next += sets;
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(path + suffix, ec);
    }
    ::close(fd);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);

    std::printf("One durable preference set against appending its bytes and fdatasync\n");
    std::printf("median of %d rounds of %d each, interleaved; ratio = figure / append+fdatasync\n\n", rounds,
                sets);
    std::printf("%-20s %10s %8s\n", "what", "us each", "ratio");
    std::printf("%-20s %10.1f %8.2f\n", "append+fdatasync", median(floor) * 1e6, 1.0);
    std::printf("%-20s %10.1f %8.2f\n", "durable set", median(set) * 1e6, median(setRatio));
    std::printf("%-20s %10.2f %8.3f\n", "get", median(get) * 1e6, median(getRatio));
    const bool ok = median(setRatio) <= 1.30;
    std::printf("\ngoal: a durable set at most 1.30 x append+fdatasync: %s\n", ok ? "ok" : "MISSED");
    return 0;
}
