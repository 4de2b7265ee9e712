// The game in a real window on an X display of its own (Xvfb, so no GPU: SDL's renderer is its
// software one), the demo player playing for 20 s, once drawn by SDL's renderer and once by the
// engine's rasterizer. Each run is a child process; its CPU time (every thread) over the measured
// frames gives the CPU per frame, and the frame intervals show whether it holds 60 frames a second.
//
//   bench_window                 both renderers, figures and goals
//   bench_window --seconds N     N seconds of play each (default 20)
//   bench_window --only engine   one renderer (sdl or engine), for a profiler
#include "bench/Child.h"
#include "engine/platform/WindowLoop.h"
#include "shell/GameSession.h"
#include "shell/Options.h"
#include "src/app/data/play.h"
#include "src/gameInit.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

constexpr double kGoalRatio = 1.0 / 3, kGoalFps = 59, kGoalWorstMs = 25;
constexpr double kWarmUp = 4; // loading and the title, before the player's game is under way

struct Figures {
    bool ok = false;
    long frames = 0;
    double wall = 0, cpu = 0, worstMs = 0;
    std::string renderer;
    double cpuPerFrameMs() const { return frames > 0 ? cpu * 1000 / double(frames) : 0; }
    double fps() const { return wall > 0 ? double(frames) / wall : 0; }
};

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

/// In the child: the session in its window, warmed up, then `seconds` of frames measured.
Figures play(shell::RendererChoice renderer, double seconds) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pippalo-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return {};
    shell::Options o;
    o.dataDir = tmpl;
    o.autoplay = true;
    o.clock = 1767225600;
    o.renderer = renderer;
    resetGameInit();
    play::resetInstance();
    std::ostringstream out, err;
    Figures f;
    {
        shell::GameSession session(o, out, err);
        auto* loop = session.windowLoop();
        if (session.started() && loop) {
            using clock = std::chrono::steady_clock;
            const auto warm = clock::now();
            bool running = true;
            while (running && std::chrono::duration<double>(clock::now() - warm).count() < kWarmUp)
                running = loop->runFrame();
            const double cpu0 = cpuSeconds();
            const auto t0 = clock::now();
            auto last = t0;
            while (running && std::chrono::duration<double>(last - t0).count() < seconds) {
                running = loop->runFrame();
                const auto now = clock::now();
                f.worstMs =
                    std::max(f.worstMs, std::chrono::duration<double, std::milli>(now - last).count());
                last = now;
                ++f.frames;
            }
            f.wall = std::chrono::duration<double>(last - t0).count();
            f.cpu = cpuSeconds() - cpu0;
            f.ok = running;
        }
    }
    const std::string text = out.str();
    const size_t at = text.find("renderer: ");
    f.renderer = at == std::string::npos ? "?" : text.substr(at + 10, text.find('\n', at) - at - 10);
    if (!f.ok) std::fprintf(stderr, "the run failed:\n%s%s\n", text.c_str(), err.str().c_str());
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
    return f;
}

Figures playInChild(shell::RendererChoice renderer, double seconds) {
    const std::string text = runInChild([&] {
        // The game's own log would drown the table.
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 1);
        const Figures f = play(renderer, seconds);
        char msg[512];
        std::snprintf(msg, sizeof msg, "%d %ld %.6f %.6f %.3f\n%s\n", f.ok ? 1 : 0, f.frames, f.wall, f.cpu,
                      f.worstMs, f.renderer.c_str());
        return std::string(msg);
    });
    Figures f;
    std::istringstream in(text);
    int ok = 0;
    if (in >> ok >> f.frames >> f.wall >> f.cpu >> f.worstMs) {
        in.ignore(1);
        std::getline(in, f.renderer);
        f.ok = ok == 1;
    }
    return f;
}

/// Xvfb on a display number it picks itself, tall enough that the window opens at the design size.
struct Display {
    pid_t pid = -1;
    std::string name;
    Display() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, 1), dup2(null, 2);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1200x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty()) name = ":" + number;
    }
    ~Display() {
        if (pid > 0) kill(pid, SIGTERM), waitpid(pid, nullptr, 0);
    }
};

void report(const char* what, const Figures& f) {
    std::printf("%-8s %7ld %8.1f %11.3f %10.1f   %s\n", what, f.frames, f.fps(), f.cpuPerFrameMs(), f.worstMs,
                f.renderer.c_str());
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 20;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::max(1.0, std::atof(argv[++i]));
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = argv[++i];
        else {
            std::fprintf(stderr, "unknown option %s (--seconds N, --only sdl|engine)\n", argv[i]);
            return 2;
        }
    }
    Display display;
    if (display.name.empty()) {
        std::fprintf(stderr, "bench_window: Xvfb did not start (is it installed?)\n");
        return 1;
    }
    setenv("DISPLAY", display.name.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    std::printf(
        "The demo player in a 640x960 window on Xvfb, %.0f s of play each (after %.0f s of loading)\n",
        seconds, kWarmUp);
    std::printf("CPU per frame = the game process's CPU time (every thread) / frames\n\n");
    std::printf("%-8s %7s %8s %11s %10s   %s\n", "renderer", "frames", "fps", "CPU ms/frm", "worst ms",
                "picked as");
    Figures sdl, engine;
    if (only != "engine") report("sdl", sdl = playInChild(shell::RendererChoice::Sdl, seconds));
    if (only != "sdl") report("engine", engine = playInChild(shell::RendererChoice::Engine, seconds));
    if (!only.empty()) return (only == "sdl" ? sdl : engine).ok ? 0 : 1;
    if (!sdl.ok || !engine.ok) return 1;
    const double ratio = sdl.cpuPerFrameMs() > 0 ? engine.cpuPerFrameMs() / sdl.cpuPerFrameMs() : 0;
    const bool ok = ratio <= kGoalRatio && engine.fps() >= kGoalFps && engine.worstMs <= kGoalWorstMs;
    std::printf("\nengine / sdl CPU per frame: %.2f   %s\n", ratio, ok ? "ok" : "MISSED");
    std::printf("goals: engine at most %.2f of SDL's CPU per frame, at least %.0f frames a second, no frame "
                "interval over %.0f ms\n",
                kGoalRatio, kGoalFps, kGoalWorstMs);
    return 0;
}
