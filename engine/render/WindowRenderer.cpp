// The window shared by both window renderers: opening it, its letterbox and full screen, and the
// start-up look at what SDL can draw with that picks one of them.
#include "engine/render/WindowRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SoftWindowRenderer.h"
#include "engine/render/WindowGeometry.h"

#include <SDL.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace engine {

WindowRenderer::~WindowRenderer() = default;

std::unique_ptr<Renderer> WindowRenderer::asRenderer(std::unique_ptr<WindowRenderer> window) {
    if (!window) return nullptr;
    Renderer& r = window->renderer();
    window.release(); // the Renderer is the same object, and now owns it
    return std::unique_ptr<Renderer>(&r);
}

namespace {
/// The window's size out of full screen: the design size, shrunk to fit the screen with its aspect.
void windowedSize(Size design, int& w, int& h) {
    SDL_DisplayMode dm;
    w = int(design.width), h = int(design.height);
    if (SDL_GetDesktopDisplayMode(0, &dm) == 0 && dm.h > 0 && h > dm.h * 9 / 10) {
        float s = float(dm.h) * 0.85f / float(h);
        w = int(float(w) * s);
        h = int(float(h) * s);
    }
}

/// The bounds of the display the window is on.
bool screenOf(SDL_Window* window, SDL_Rect& screen) {
    return SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &screen) == 0;
}
} // namespace

SDL_Window* WindowRenderer::openWindow(Size design, const WindowOptions& o) {
    if (o.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    int w = 0, h = 0;
    windowedSize(design, w, h);
#ifdef __EMSCRIPTEN__
    // The page sizes the canvas's pixels itself (engine/platform/BrowserPage): SDL's own high-DPI
    // canvas keeps a surface of the CSS size and shows only its top-left part.
    Uint32 flags = SDL_WINDOW_RESIZABLE;
#else
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) warn(std::string("could not open a window: ") + SDL_GetError());
    // Full screen from the start, with no window manager to grant it: the window covers the display.
    SDL_Rect screen{0, 0, 0, 0};
    if (window && o.fullscreen && onBareX11(window) && screenOf(window, screen))
        placeOnBareX11(window, {screen.x, screen.y, screen.w, screen.h});
    return window;
}

SDL_Renderer* WindowRenderer::createSdlRenderer(SDL_Window* window, const WindowOptions& o) {
    SDL_Renderer* r =
        SDL_CreateRenderer(window, -1, o.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
    if (!r) r = SDL_CreateRenderer(window, -1, 0);
    if (!r)
        warn(std::string("could not create a renderer: ") + SDL_GetError());
    else
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    return r;
}

void WindowRenderer::closeWindow() {
    if (output_) SDL_DestroyRenderer(output_);
    output_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
}

Letterbox WindowRenderer::letterbox() const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    if (!output_ || SDL_GetRendererOutputSize(output_, &dw, &dh) != 0) {
        dw = ww, dh = wh;
        if (window_) SDL_GetWindowSizeInPixels(window_, &dw, &dh);
    }
    if (realW_ > 0 && realH_ > 0 && (realW_ != dw || realH_ != dh)) {
        // SDL's record is not what the display shows (full screen asked for without a window
        // manager to grant it): draw, and map input, at the size the window really has. Only X11
        // answers here, whose windows have as many pixels as points.
        ww = dw = realW_;
        wh = dh = realH_;
    }
    return Letterbox::fit(windowDesign_, ww, wh, dw, dh);
}

void WindowRenderer::refreshSize() {
    if (!window_) return;
    // A round trip to the display server is asked only when SDL's record moved (every real change
    // that differs from it moves it) or while the two disagree; otherwise the last answer holds.
    int sw = 0, sh = 0;
    SDL_GetWindowSizeInPixels(window_, &sw, &sh);
    const bool disagree = realW_ > 0 && (realW_ != sw || realH_ != sh);
    if (!disagree && sw == askedW_ && sh == askedH_) return;
    askedW_ = sw;
    askedH_ = sh;
    if (!realWindowSize(window_, realW_, realH_)) realW_ = realH_ = 0;
}

void WindowRenderer::toggleFullscreen() {
    if (!window_) return;
    const bool entering = !isFullscreen();
    // SDL's record and flags change as they do with a window manager; without one, nobody carries
    // the request out, so the window is placed by hand over the display and back.
    const bool bare = onBareX11(window_);
    if (bare && entering && !bareX11Place(window_, windowed_)) windowed_ = {};
    SDL_SetWindowFullscreen(window_, entering ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!bare) return;
    SDL_Rect screen{0, 0, 0, 0};
    if (!screenOf(window_, screen)) return;
    if (entering) {
        placeOnBareX11(window_, {screen.x, screen.y, screen.w, screen.h});
        return;
    }
    WindowPlace back = windowed_;
    if (back.w <= 0 || back.h <= 0) {
        // Started in full screen: the size a window opens with, centred.
        windowedSize(windowDesign_, back.w, back.h);
        back.x = screen.x + (screen.w - back.w) / 2;
        back.y = screen.y + (screen.h - back.h) / 2;
    }
    placeOnBareX11(window_, back);
}

bool WindowRenderer::isFullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

uint32_t WindowRenderer::windowId() const {
    return window_ ? SDL_GetWindowID(window_) : 0;
}

namespace {

/// Whether an OpenGL renderer string names a rasteriser that runs on the CPU.
bool isSoftwareGl(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software", "swiftshader", "lavapipe"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

/// The look at SDL's renderers, in this process.
bool probeInProcess(std::string& why) {
    // Windows nobody sees are drawn in memory anyway; trying OpenGL there only loads a driver.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy") {
        why = "SDL's " + driver + " video driver shows nothing on a screen";
        return false;
    }
    // A hidden window of its own: an OpenGL renderer would make SDL recreate the game's window.
    SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
    if (!w) {
        why = std::string("no window to try SDL's renderers on: ") + SDL_GetError();
        return false;
    }
    bool hardware = false;
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info{};
    if (!r || SDL_GetRendererInfo(r, &info) != 0) {
        why = "SDL has no accelerated renderer";
    } else if (!(info.flags & SDL_RENDERER_ACCELERATED) || std::string(info.name) == "software") {
        why = std::string("SDL's renderer is its software one (") + info.name + ")";
    } else if (std::string(info.name).rfind("opengl", 0) == 0) {
        // The renderer's context is current: ask OpenGL what it runs on.
        using GetString = const unsigned char* (*)(unsigned);
        auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* s = glGetString ? glGetString(0x1F01 /* GL_RENDERER */) : nullptr;
        const std::string gl = s ? reinterpret_cast<const char*>(s) : "unknown";
        hardware = !isSoftwareGl(gl);
        why = std::string("SDL's ") + info.name + " renderer runs on " + gl +
              (hardware ? "" : ", a software rasteriser");
    } else {
        hardware = true;
        why = std::string("SDL's ") + info.name + " renderer is accelerated";
    }
    if (r) SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    return hardware;
}

} // namespace

bool sdlHasHardwareRenderer(std::string& why) {
#ifdef __EMSCRIPTEN__
    // A page cannot ask WebGL what it runs on before the canvas has a context, nor start a process:
    // the engine's rasterizer is the default there, measured the faster on phones.
    why = "the default in a page";
    return false;
#endif
    if (SDL_WasInit(SDL_INIT_VIDEO)) return probeInProcess(why);
    // Before the game's own video starts, a child process tries OpenGL: a software OpenGL driver
    // (a large library that keeps allocations past its unloading) then never enters the game.
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string text = "0 no display";
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            std::string found;
            text = (probeInProcess(found) ? "1 " : "0 ") + found;
        }
        const ssize_t n = write(fds[1], text.data(), text.size());
        _exit(n == ssize_t(text.size()) ? 0 : 1);
    }
    close(fds[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; pid > 0 && (n = read(fds[0], buf, sizeof buf)) > 0;)
        text.append(buf, size_t(n));
    close(fds[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    if (text.size() < 2) {
        why = "SDL's renderers could not be tried";
        return false;
    }
    why = text.substr(2);
    return text[0] == '1';
}

std::unique_ptr<WindowRenderer> createWindowRenderer(Size designSize, const WindowOptions& options,
                                                     std::string* why) {
    std::string found;
    const bool hardware = sdlHasHardwareRenderer(found);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        warn(std::string("no display: ") + SDL_GetError());
        return nullptr;
    }
    WindowOptions o = options;
    o.software = !hardware;
#ifdef __EMSCRIPTEN__
    // A page probes nothing: SDL's renderer chosen by hand is its accelerated one, WebGL.
    if (options.drawing == WindowDrawing::Sdl) o.software = false;
#endif
    bool useSdl = hardware;
    std::string reason = found;
    if (options.drawing != WindowDrawing::Auto) {
        useSdl = options.drawing == WindowDrawing::Sdl;
        reason = "--renderer " + std::string(useSdl ? "sdl" : "engine") + "; " + found;
    }
    std::unique_ptr<WindowRenderer> w;
    if (useSdl) {
        auto s = std::make_unique<SdlWindowRenderer>(designSize, o);
        if (s->ok()) w = std::move(s);
    } else {
        auto s = std::make_unique<SoftWindowRenderer>(designSize, o);
        if (s->ok()) w = std::move(s);
    }
    if (w && why) *why = std::string(w->kind()) + " (" + reason + ")";
    return w;
}

} // namespace engine
