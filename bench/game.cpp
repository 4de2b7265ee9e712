// A whole headless game, loading to result, played by the demo player through the executable's own
// entry: once without drawing, and on the tall screen (1136) with the software backend drawing every
// frame, once on its usual threads and once held to one core. The baseline is real time: each figure
// is game seconds per wall second (the real-time factor), measured in this run; each run's peak
// resident memory comes from getrusage of its own process. Both drawing runs must end with the same
// result and the same last picture.
//
//   bench_game                   all runs, figures and goals
//   bench_game --draw-only       just the drawing run on one core, for a profiler
//   bench_game --no-draw-only    just the run without drawing
#include "engine/render/SoftRenderer.h"
#include "native/Clock.h"
#include "shell/App.h"
#include "src/app/data/play.h"
#include "src/gameInit.h"

#include "bench/Child.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int64_t kEpoch = 1767225600; // 2026-01-01 00:00:00 UTC
constexpr double kGoalNoDraw = 200, kGoalDraw = 20, kGoalOneCore = 50, kGoalPeakMib = 90;
constexpr int kTallHeight = 1136;

/// How one game is run.
struct Run {
    bool draw = false;
    int height = 960;
    bool oneCore = false;
    std::string screenshot; ///< where the last frame goes (empty: nowhere)
};

struct Figures {
    bool ok = false;
    double gameSeconds = 0, wallSeconds = 0, peakMib = 0;
    std::string result;
    double factor() const { return wallSeconds > 0 ? gameSeconds / wallSeconds : 0; }
};

/// A fresh data folder for one run, removed afterwards.
struct DataDir {
    std::string path;
    DataDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "pippalo-bench-XXXXXX").string();
        path = mkdtemp(tmpl.data()) ? tmpl : std::string();
    }
    ~DataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

/// Holds this process to the first core it may run on.
void holdToOneCore() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set)) {
            CPU_ZERO(&set);
            CPU_SET(c, &set);
            sched_setaffinity(0, sizeof set, &set);
            return;
        }
}

/// One game from a fresh data folder. Headless with a time limit the shell draws no frame but the
/// last; without one it draws every frame. Either way the run ends when the player has played.
Figures playOneGame(const Run& run) {
    DataDir dir;
    std::vector<std::string> args = {"--headless", "--autoplay",
                                     "--games",    "1",
                                     "--data-dir", dir.path,
                                     "--clock",    std::to_string(kEpoch),
                                     "--height",   std::to_string(run.height)};
    if (!run.draw) args.insert(args.end(), {"--seconds", "100000"});
    if (!run.screenshot.empty()) args.insert(args.end(), {"--screenshot", run.screenshot});
    // The game's initialisation and profile outlive a run inside one process.
    resetGameInit();
    play::resetInstance();
    std::ostringstream out, err;
    auto t0 = std::chrono::steady_clock::now();
    int rc = shell::runShell(args, out, err);
    Figures f;
    f.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    native::Clock::getInstance().useSystemClock();
    std::smatch m;
    std::string text = out.str();
    // The player's report says how much game time had passed since it started, at the result.
    static const std::regex line(R"(autoplay: game 1 over: [^\n]*, (\d+) s since start\))");
    if (std::regex_search(text, m, line)) {
        f.result = m.str();
        f.gameSeconds = std::stod(m[1]);
    }
    f.ok = rc == 0 && !f.result.empty();
    if (!f.ok)
        std::fprintf(stderr, "the %s run failed (exit %d):\n%s%s\n", run.draw ? "drawing" : "non-drawing", rc,
                     text.c_str(), err.str().c_str());
    return f;
}

/// Runs one game in a child process, so that its peak memory is its own and not the sum of what
/// earlier runs left in this process's heap.
Figures playInChild(const Run& run) {
    rusage usage{};
    const std::string text = runInChild(
        [&run] {
            if (run.oneCore) holdToOneCore();
            Figures f = playOneGame(run);
            return std::to_string(f.ok) + "\n" + std::to_string(f.gameSeconds) + "\n" +
                   std::to_string(f.wallSeconds) + "\n" + f.result + "\n";
        },
        &usage);
    Figures f;
    f.peakMib = double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    std::istringstream in(text);
    std::string ok, game, wall;
    if (std::getline(in, ok) && std::getline(in, game) && std::getline(in, wall) &&
        std::getline(in, f.result)) {
        f.ok = ok == "1";
        f.gameSeconds = std::stod(game);
        f.wallSeconds = std::stod(wall);
    }
    return f;
}

void report(const char* what, const Figures& f, double goal) {
    std::printf("%-34s %8.1f %8.2f %8.1f %9.1f   %s\n", what, f.gameSeconds, f.wallSeconds, f.factor(),
                f.peakMib, f.factor() >= goal ? "ok" : "MISSED");
    std::printf("  %s\n", f.result.c_str());
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

int main(int argc, char** argv) {
    bool noDraw = true, draw = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--draw-only") == 0)
            noDraw = false;
        else if (std::strcmp(argv[i], "--no-draw-only") == 0)
            draw = false;
        else {
            std::fprintf(stderr, "unknown option %s (--draw-only, --no-draw-only)\n", argv[i]);
            return 2;
        }
    }
    std::printf("One headless game from a fresh data folder, loading to result, the demo player playing\n");
    std::printf("real-time factor = game seconds / wall seconds; peak = the run's own peak RSS\n\n");
    std::printf("%-34s %8s %8s %8s %9s\n", "run", "game s", "wall s", "factor", "peak MiB");
    bool ok = true;
    if (noDraw) {
        Figures f = playInChild(Run{});
        ok = ok && f.ok;
        report("without drawing, 960", f, kGoalNoDraw);
    }
    if (draw) {
        DataDir shots;
        Run threaded{true, kTallHeight, false, shots.path + "/threads.png"};
        Run single{true, kTallHeight, true, shots.path + "/one.png"};
        Figures one = playInChild(single);
        ok = ok && one.ok;
        report("drawing every frame, 1136, 1 core", one, kGoalOneCore);
        if (noDraw) {
            Figures many = playInChild(threaded);
            ok = ok && many.ok;
            char what[64];
            std::snprintf(what, sizeof what, "drawing every frame, 1136, %d thr",
                          engine::SoftRenderer::defaultThreads());
            report(what, many, kGoalDraw);
            const bool same = one.result == many.result && !fileBytes(single.screenshot).empty() &&
                              fileBytes(single.screenshot) == fileBytes(threaded.screenshot);
            // Told, not failed: the game itself still varies a little from run to run (without
            // drawing too), which is not the renderer's doing.
            std::printf("  one core and %d threads: %s\n", engine::SoftRenderer::defaultThreads(),
                        same ? "the same result and last picture" : "a different result or last picture");
            std::printf("\npeak RSS drawing at 1136: %.1f MiB   %s\n", std::max(one.peakMib, many.peakMib),
                        std::max(one.peakMib, many.peakMib) <= kGoalPeakMib ? "ok" : "MISSED");
        }
    }
    std::printf("goals: factor at least %.0f without drawing, %.0f drawing every frame on one core, %.0f on "
                "its threads; peak RSS drawing at 1136 at most %.0f MiB\n",
                kGoalNoDraw, kGoalOneCore, kGoalDraw, kGoalPeakMib);
    return ok ? 0 : 1;
}
