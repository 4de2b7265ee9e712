// Cost of one durable preference set, against the floor of any durable write: writing a small file
// and syncing it. Prints each figure as a ratio of that baseline, measured in the same run.
#include "native/desktop/SqlitePreferenceStore.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

std::string g_dir;

void BM_FsyncSmallFile(benchmark::State& state) {
    std::string path = g_dir + "/baseline.bin";
    const char data[] = "PLAY_COIN=10000";
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (::write(fd, data, sizeof data) != ssize_t(sizeof data)) state.SkipWithError("write failed");
        ::fsync(fd);
        ::close(fd);
    }
}

void BM_PrefsSet(benchmark::State& state) {
    native::desktop::SqlitePreferenceStore store(g_dir + "/prefs.sqlite");
    int i = 0;
    for (auto _ : state) {
        ++i;
        store.setStringForKey("KEY" + std::to_string(i % 8), std::to_string(i));
    }
}

void BM_PrefsGet(benchmark::State& state) {
    native::desktop::SqlitePreferenceStore store(g_dir + "/prefs.sqlite");
    store.setStringForKey("PLAY_COIN", "10000");
    for (auto _ : state)
        benchmark::DoNotOptimize(store.getStringForKey("PLAY_COIN"));
}

/// Console output plus the real time per iteration of each benchmark, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (auto& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                seconds[r.run_name.function_name] = r.real_accumulated_time / double(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pippalo-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 1;
    g_dir = tmpl;
    benchmark::RegisterBenchmark("fsync_small_file", BM_FsyncSmallFile)->UseRealTime();
    benchmark::RegisterBenchmark("prefs_set", BM_PrefsSet)->UseRealTime();
    benchmark::RegisterBenchmark("prefs_get", BM_PrefsGet)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double base = reporter.seconds["fsync_small_file"];
    if (base > 0)
        for (auto& [name, s] : reporter.seconds)
            std::printf("ratio %-18s %8.3f x fsync_small_file\n", name.c_str(), s / base);
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
    return 0;
}
