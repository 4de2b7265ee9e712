// A whole headless game, loading to result, played by the demo player through the executable's own
// entry: once without drawing and once with the software backend drawing every frame (run it under
// `taskset -c 0` or `taskset -c 0,1` to see one or two drawing threads). The baseline
// is real time: each figure is game seconds per wall second (the real-time factor), measured in
// this run; the peak resident memory comes from getrusage.
//
//   bench_game                   both runs, figures and goals
//   bench_game --draw-only       just the drawing run, for a profiler
//   bench_game --no-draw-only    just the run without drawing
#include "engine/render/SoftRenderer.h"
#include "native/Clock.h"
#include "shell/App.h"
#include "src/app/data/play.h"
#include "src/gameInit.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int64_t kEpoch = 1767225600; // 2026-01-01 00:00:00 UTC
constexpr double kGoalNoDraw = 200, kGoalDraw = 20, kGoalPeakMb = 150;

struct Figures {
    bool ok = false;
    double gameSeconds = 0, wallSeconds = 0;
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

/// The largest peak resident memory of the runs so far, each in its own process.
double peakMb() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_maxrss) / 1024.0; // kilobytes on Linux
}

/// One game from a fresh data folder. Headless with a time limit the shell draws no frame but the
/// last; without one it draws every frame. Either way the run ends when the player has played.
Figures playOneGame(bool draw) {
    DataDir dir;
    std::vector<std::string> args = {"--headless", "--autoplay", "--games", "1",
                                     "--data-dir", dir.path,     "--clock", std::to_string(kEpoch)};
    if (!draw) args.insert(args.end(), {"--seconds", "100000"});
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
        std::fprintf(stderr, "the %s run failed (exit %d):\n%s%s\n", draw ? "drawing" : "non-drawing", rc,
                     text.c_str(), err.str().c_str());
    return f;
}

/// Runs one game in a child process, so that its peak memory is its own and not the sum of what
/// earlier runs left in this process's heap.
Figures playInChild(bool draw) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Figures f = playOneGame(draw);
        std::string msg = std::to_string(f.ok) + "\n" + std::to_string(f.gameSeconds) + "\n" +
                          std::to_string(f.wallSeconds) + "\n" + f.result + "\n";
        ssize_t n = write(fds[1], msg.data(), msg.size());
        _exit(n == ssize_t(msg.size()) ? 0 : 1);
    }
    close(fds[1]);
    std::string text;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        text.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    Figures f;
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
    std::printf("%-28s %8.1f %8.2f %10.1f   %s\n", what, f.gameSeconds, f.wallSeconds, f.factor(),
                f.factor() >= goal ? "ok" : "MISSED");
    std::printf("  %s\n", f.result.c_str());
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
    std::printf("real-time factor = game seconds / wall seconds\n\n");
    std::printf("%-28s %8s %8s %10s\n", "run", "game s", "wall s", "factor");
    bool ok = true;
    if (noDraw) {
        Figures f = playInChild(false);
        ok = ok && f.ok;
        report("without drawing", f, kGoalNoDraw);
        std::printf("  peak RSS: %.1f MB\n", peakMb());
    }
    if (draw) {
        Figures f = playInChild(true);
        ok = ok && f.ok;
        report("software backend, every frame", f, kGoalDraw);
        std::printf("  drawing threads: %d (one per core this process may run on, at most 4)\n",
                    engine::SoftRenderer::defaultThreads());
    }
    double peak = peakMb();
    std::printf("\npeak RSS of a run (the larger): %.1f MB   %s\n", peak,
                peak < kGoalPeakMb ? "ok" : "MISSED");
    std::printf(
        "goals: factor at least %.0f without drawing, %.0f drawing every frame; peak RSS under %.0f MB\n",
        kGoalNoDraw, kGoalDraw, kGoalPeakMb);
    return ok ? 0 : 1;
}
