// A whole headless game, loading to result, played by the demo player through the executable's own
// entry: once without drawing, and on the tall screen (1136) with the software backend drawing every
// frame, on its usual threads and held to one core. Each figure is game seconds per wall second (the
// real-time factor); each run's peak resident memory comes from getrusage of its own process. The
// drawing runs have a same-run anchor: the same game with every frame redrawn whole, against the
// frames redrawing only the tiles that changed. Timings move between runs on these machines, so the
// drawing runs are interleaved round by round and each figure is a median with its range.
//
//   bench_game                   all runs, figures and goals
//   bench_game --rounds N        N interleaved rounds of the drawing runs (default 5)
//   bench_game --draw-only       just the drawing run on one core, for a profiler
//   bench_game --no-draw-only    just the run without drawing
//   bench_game --levels [ROUNDS] the one-core drawing run at each level of the rasterizer's span loops
//                                this CPU has, interleaved, ROUNDS times (default 5): what each level
//                                costs a frame and saves of a 60 Hz frame against the four-wide loops
#include "engine/render/Raster.h"
#include "engine/render/SoftRenderer.h"
#include "native/Clock.h"
#include "shell/App.h"
#include "src/app/data/play.h"
#include "src/gameInit.h"

#include "bench/Child.h"
#include "bench/Rounds.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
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
    std::string screenshot;   ///< where the last frame goes (empty: nowhere)
    bool wholeRedraw = false; ///< every frame redrawn whole instead of its changed tiles
    engine::raster::WideLoops loops = engine::raster::WideLoops::Avx2;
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
    engine::SoftRenderer::setRedrawChangesOnlyByDefault(!run.wholeRedraw);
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
            engine::raster::setWideLoops(run.loops);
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

/// Rounds of one drawing set-up: the factors and peaks of its runs.
struct Series {
    std::vector<double> factors, peaks;
    std::vector<std::string> results;
    /// A hash of each run's last picture (0: none), not the picture: what this process holds, every
    /// later child starts with, and would count in its peak memory.
    std::vector<size_t> pictures;
    bool ok = true;
    void add(const Figures& f, size_t picture) {
        ok = ok && f.ok;
        factors.push_back(f.factor());
        peaks.push_back(f.peakMib);
        results.push_back(f.result);
        pictures.push_back(picture);
    }
    double least() const { return factors.empty() ? 0 : *std::min_element(factors.begin(), factors.end()); }
    double most() const { return factors.empty() ? 0 : *std::max_element(factors.begin(), factors.end()); }
    double peak() const { return peaks.empty() ? 0 : *std::max_element(peaks.begin(), peaks.end()); }
};

void reportSeries(const char* what, const Series& s, double goal) {
    const double m = median(s.factors);
    std::printf("%-34s %8.1f %5.1f-%-6.1f %9.1f   %s\n", what, m, s.least(), s.most(), s.peak(),
                goal <= 0   ? ""
                : m >= goal ? "ok"
                            : "MISSED");
}

/// Per round, the factor of changed tiles over the factor of whole redraws: what the tiles save.
void reportAnchor(const char* what, const Series& tiles, const Series& whole) {
    std::vector<double> r;
    for (size_t i = 0; i < tiles.factors.size() && i < whole.factors.size(); ++i)
        if (whole.factors[i] > 0) r.push_back(tiles.factors[i] / whole.factors[i]);
    if (r.empty()) return;
    std::sort(r.begin(), r.end());
    std::printf("  %-32s changed tiles / whole redraw = %.2f (rounds %.2f-%.2f)\n", what, median(r),
                r.front(), r.back());
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Wall milliseconds per frame of a run (60 frames to a game second).
double msPerFrame(const Figures& f) {
    return f.gameSeconds > 0 ? f.wallSeconds * 1000 / (f.gameSeconds * 60) : 0;
}

/// The one-core drawing run at every level of span loops the CPU has, the levels taking turns in
/// each round so that the machine's drift falls on all of them alike; medians of the rounds.
int compareLevels(int rounds) {
    using engine::raster::WideLoops;
    struct Level {
        WideLoops loops;
        const char* name;
        std::vector<double> ms;
        std::string result;
    };
    std::vector<Level> levels = {{WideLoops::None, "four-wide (SSE2)", {}, {}},
                                 {WideLoops::Avx2, "eight-wide (AVX2)", {}, {}}};
    const WideLoops widest = engine::raster::availableWideLoops();
    levels.erase(
        std::remove_if(levels.begin(), levels.end(), [widest](const Level& l) { return l.loops > widest; }),
        levels.end());
    std::printf("The one-core drawing run at 1136, %d rounds, the levels interleaved\n\n", rounds);
    for (int r = 0; r < rounds; ++r)
        for (Level& level : levels) {
            Run run{true, kTallHeight, true, {}, false, level.loops};
            const Figures f = playInChild(run);
            if (!f.ok) return 1;
            level.ms.push_back(msPerFrame(f));
            if (level.result.empty()) level.result = f.result;
            std::printf("round %d  %-20s %.4f ms a frame\n", r + 1, level.name, level.ms.back());
            std::fflush(stdout);
        }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    constexpr double kFrameMs = 1000.0 / 60;
    const double base = median(levels.front().ms);
    std::printf("\n%-20s %12s %12s %16s %14s\n", "level", "ms a frame", "saves ms", "of a 60 Hz frame",
                "of this frame");
    for (const Level& level : levels) {
        const double ms = median(level.ms), saved = base - ms;
        std::printf("%-20s %12.4f %12.4f %15.2f%% %13.1f%%\n", level.name, ms, saved, 100 * saved / kFrameMs,
                    100 * saved / base);
    }
    for (size_t k = 1; k < levels.size(); ++k) {
        const double below = median(levels[k - 1].ms), saved = below - median(levels[k].ms);
        std::printf("%s against %s: saves %.4f ms, %.2f%% of a 60 Hz frame, %.1f%% of this frame\n",
                    levels[k].name, levels[k - 1].name, saved, 100 * saved / kFrameMs, 100 * saved / below);
    }
    bool same = true;
    for (const Level& level : levels)
        same = same && level.result == levels.front().result;
    std::printf("\n%s\n", same ? "every level played the same game" : "the levels played different games");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    bool noDraw = true, draw = true;
    int rounds = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--levels") == 0) {
            const int levelRounds = i + 1 < argc ? std::atoi(argv[i + 1]) : 5;
            return compareLevels(std::clamp(levelRounds, 1, 100));
        }
        if (std::strcmp(argv[i], "--draw-only") == 0)
            noDraw = false;
        else if (std::strcmp(argv[i], "--no-draw-only") == 0)
            draw = false;
        else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr,
                         "unknown option %s (--rounds N, --draw-only, --no-draw-only, --levels [ROUNDS])\n",
                         argv[i]);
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
    if (draw && !noDraw) {
        // For a profiler: one drawing run on one core.
        Figures one = playInChild(Run{true, kTallHeight, true, ""});
        ok = ok && one.ok;
        report("drawing every frame, 1136, 1 core", one, kGoalOneCore);
    } else if (draw) {
        const int threads = engine::SoftRenderer::defaultThreads();
        std::printf("\ndrawing every frame at 1136, %d interleaved rounds (median, range of the rounds)\n",
                    rounds);
        std::printf("%-34s %8s %12s %9s\n", "run", "factor", "range", "peak MiB");
        DataDir shots;
        // In each round: one core and the usual threads, each drawn by changed tiles and whole.
        Series series[4];
        const char* names[4] = {"1 core, changed tiles", "1 core, whole redraw", "", ""};
        char tilesName[64], wholeName[64], threadsName[64];
        std::snprintf(tilesName, sizeof tilesName, "%d threads, changed tiles", threads);
        std::snprintf(wholeName, sizeof wholeName, "%d threads, whole redraw", threads);
        std::snprintf(threadsName, sizeof threadsName, "%d threads:", threads);
        names[2] = tilesName;
        names[3] = wholeName;
        for (int r = 0; r < rounds; ++r)
            for (int k = 0; k < 4; ++k) {
                // The order turns each round, so that no set-up always runs first or last.
                const int i = (k + r) % 4;
                Run run{true, kTallHeight, i < 2, shots.path + "/" + std::to_string(i) + ".png", i % 2 == 1};
                Figures f = playInChild(run);
                const std::string png = fileBytes(run.screenshot);
                series[i].add(f, png.empty() ? 0 : std::hash<std::string>{}(png));
            }
        const double goals[4] = {kGoalOneCore, 0, kGoalDraw, 0}; // the whole redraws are anchors
        for (int i = 0; i < 4; ++i) {
            ok = ok && series[i].ok;
            reportSeries(names[i], series[i], goals[i]);
        }
        reportAnchor("1 core:", series[0], series[1]);
        reportAnchor(threadsName, series[2], series[3]);
        // The picture check: a frame redrawn by its changed tiles is the same as one drawn whole, on
        // any number of threads, so every drawing run of one round ends on the same picture.
        bool samePictures = true, sameResults = true;
        for (int r = 0; r < rounds; ++r)
            for (int i = 1; i < 4; ++i) {
                if (series[i].results[r] != series[0].results[r]) sameResults = false;
                if (series[i].results[r] == series[0].results[r] &&
                    (series[0].pictures[r] == 0 || series[i].pictures[r] != series[0].pictures[r]))
                    samePictures = false;
            }
        std::printf("  %s\n", series[0].results.empty() ? "" : series[0].results.front().c_str());
        // Told, not failed: the game itself still varies a little from run to run (without drawing
        // too), which is not the renderer's doing. The same game must end on the same picture.
        std::printf("  every drawing run: %s; %s\n", sameResults ? "the same result" : "results differ",
                    samePictures ? "the same last picture for the same result" : "DIFFERENT PICTURES");
        if (!samePictures) ok = false;
        double peak = 0;
        for (auto& s : series)
            peak = std::max(peak, s.peak());
        std::printf("\npeak RSS drawing at 1136: %.1f MiB   %s\n", peak,
                    peak <= kGoalPeakMib ? "ok" : "MISSED");
    }
    std::printf("goals: factor at least %.0f without drawing, %.0f drawing every frame on one core, %.0f on "
                "its threads; peak RSS drawing at 1136 at most %.0f MiB\n",
                kGoalNoDraw, kGoalOneCore, kGoalDraw, kGoalPeakMib);
    return ok ? 0 : 1;
}
