// The game in a real window on an X display of its own (Xvfb, so no GPU), the demo player playing for
// 20 s, drawn three ways: by SDL's software renderer and by SDL's OpenGL renderer (which runs on
// llvmpipe there, a CPU rasterizer: what `--renderer sdl` picks on Xvfb), the two anchors, and by the
// engine's rasterizer. Each run is a child process; its CPU time (every thread) over the measured
// frames, and the X server's over the same frames (it composes what each of them shows), give the
// CPU per frame; the frame intervals show whether it holds 60 frames a second. Each run names the
// SDL driver that really drew it.
//
//   bench_window                   the three, figures and goals
//   bench_window --seconds N       N seconds of play each (default 20)
//   bench_window --only engine     one of them (software, opengl or engine), for a profiler
#include "bench/Child.h"
#include "engine/platform/WindowLoop.h"
#include "shell/GameSession.h"
#include "shell/Options.h"
#include "src/app/data/play.h"
#include "src/gameInit.h"

#include <SDL.h>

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
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

constexpr double kGoalRatio = 1.0 / 3, kGoalFps = 59, kGoalWorstMs = 25;
constexpr double kWarmUp = 4; // loading and the title, before the player's game is under way

struct Figures {
    bool ok = false;
    long frames = 0;
    double wall = 0, cpu = 0, xCpu = 0, worstMs = 0;
    std::string renderer, driver;
    double cpuPerFrameMs() const { return frames > 0 ? cpu * 1000 / double(frames) : 0; }
    double xCpuPerFrameMs() const { return frames > 0 ? xCpu * 1000 / double(frames) : 0; }
    double totalPerFrameMs() const { return cpuPerFrameMs() + xCpuPerFrameMs(); }
    double fps() const { return wall > 0 ? double(frames) / wall : 0; }
};

/// How a run draws: with SDL's renderer on the named SDL driver, or with the engine's rasterizer.
struct Drawing {
    const char* name;
    shell::RendererChoice choice;
    const char* sdlDriver; ///< SDL_RENDER_DRIVER for the run (null: the engine's)
};
const Drawing kDrawings[] = {{"software", shell::RendererChoice::Sdl, "software"},
                             {"opengl", shell::RendererChoice::Sdl, "opengl"},
                             {"engine", shell::RendererChoice::Engine, nullptr}};

/// CPU seconds (user and system) the process has used so far; 0 when it cannot be read.
double processCpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string f;
    unsigned long long utime = 0, stime = 0;
    // After the name: state is field 3, utime 14 and stime 15.
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14) utime = std::stoull(f);
        if (i == 15) stime = std::stoull(f);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

/// The SDL driver that draws the game's window ("window surface" when no SDL renderer does), with
/// OpenGL's own renderer string for an OpenGL one.
std::string windowDriver() {
    for (Uint32 id = 1; id < 64; ++id) {
        SDL_Window* w = SDL_GetWindowFromID(id);
        if (!w || (SDL_GetWindowFlags(w) & SDL_WINDOW_HIDDEN)) continue;
        SDL_Renderer* r = SDL_GetRenderer(w);
        if (!r) return "window surface";
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(r, &info) != 0) return "?";
        std::string name = info.name;
        if (name.rfind("opengl", 0) == 0) {
            using GetString = const unsigned char* (*)(unsigned);
            auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
            const unsigned char* gl = getString ? getString(0x1F01) : nullptr; // GL_RENDERER
            if (gl) name += std::string(" on ") + reinterpret_cast<const char*>(gl);
        }
        return name;
    }
    return "?";
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

/// In the child: the session in its window, warmed up, then `seconds` of frames measured.
Figures play(shell::RendererChoice renderer, double seconds, pid_t xServer) {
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
            f.driver = windowDriver();
            const double cpu0 = cpuSeconds(), x0 = processCpuSeconds(xServer);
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
            f.xCpu = processCpuSeconds(xServer) - x0;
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

Figures playInChild(const Drawing& drawing, double seconds, pid_t xServer) {
    const std::string text = runInChild([&] {
        // The game's own log would drown the table.
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 1);
        if (drawing.sdlDriver) {
            setenv("SDL_RENDER_DRIVER", drawing.sdlDriver, 1);
            // Without this SDL's software renderer silently draws through OpenGL.
            setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        }
        const Figures f = play(drawing.choice, seconds, xServer);
        char msg[1024];
        std::snprintf(msg, sizeof msg, "%d %ld %.6f %.6f %.6f %.3f\n%s\n%s\n", f.ok ? 1 : 0, f.frames, f.wall,
                      f.cpu, f.xCpu, f.worstMs, f.renderer.c_str(), f.driver.c_str());
        return std::string(msg);
    });
    Figures f;
    std::istringstream in(text);
    int ok = 0;
    if (in >> ok >> f.frames >> f.wall >> f.cpu >> f.xCpu >> f.worstMs) {
        in.ignore(1);
        std::getline(in, f.renderer);
        std::getline(in, f.driver);
        f.ok = ok == 1;
    }
    // A run must be drawn as it says, or its figures compare nothing.
    if (f.ok && drawing.sdlDriver && f.driver.rfind(drawing.sdlDriver, 0) != 0) {
        std::fprintf(stderr, "bench_window: the %s run was drawn by %s\n", drawing.name, f.driver.c_str());
        f.ok = false;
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
    std::printf("%-9s %7ld %6.1f %9.3f %8.3f %9.3f %9.1f   %s\n", what, f.frames, f.fps(), f.cpuPerFrameMs(),
                f.xCpuPerFrameMs(), f.totalPerFrameMs(), f.worstMs, f.driver.c_str());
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
            std::fprintf(stderr, "unknown option %s (--seconds N, --only software|opengl|engine)\n", argv[i]);
            return 2;
        }
    }
    if (!only.empty() && only != "software" && only != "opengl" && only != "engine") {
        std::fprintf(stderr, "--only takes software, opengl or engine, not %s\n", only.c_str());
        return 2;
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
    std::printf("CPU per frame: the game process's (every thread), the X server's over the same frames, and "
                "both\n\n");
    std::printf("%-9s %7s %6s %9s %8s %9s %9s   %s\n", "drawn by", "frames", "fps", "game ms", "X ms",
                "total ms", "worst ms", "SDL driver");
    Figures figures[3];
    bool ok = true;
    for (int i = 0; i < 3; ++i) {
        if (!only.empty() && only != kDrawings[i].name) continue;
        figures[i] = playInChild(kDrawings[i], seconds, display.pid);
        ok = ok && figures[i].ok;
        report(kDrawings[i].name, figures[i]);
    }
    if (!only.empty()) return ok ? 0 : 1;
    if (!ok) return 1;
    const Figures &software = figures[0], &opengl = figures[1], &engine = figures[2];
    auto ratio = [&](const Figures& sdl) {
        return sdl.totalPerFrameMs() > 0 ? engine.totalPerFrameMs() / sdl.totalPerFrameMs() : 0;
    };
    const bool met = ratio(software) <= kGoalRatio && ratio(opengl) <= kGoalRatio &&
                     engine.fps() >= kGoalFps && engine.worstMs <= kGoalWorstMs;
    std::printf("\nengine / SDL software, total CPU per frame: %.2f\n", ratio(software));
    std::printf("engine / SDL OpenGL (llvmpipe), total CPU per frame: %.2f\n", ratio(opengl));
    std::printf("%s\n", met ? "ok" : "MISSED");
    std::printf(
        "goals: engine at most %.2f of either SDL renderer's total CPU per frame, at least %.0f frames "
        "a second, no frame interval over %.0f ms\n",
        kGoalRatio, kGoalFps, kGoalWorstMs);
    return 0;
}
