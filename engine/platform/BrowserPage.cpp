// The page calls pippalo_page_visible when it is hidden or shown again (another tab, the phone's home
// screen), at once: a hidden page runs no frames, so the window's own event would come too late to
// stop the sound.
#include "engine/platform/BrowserPage.h"

#include "engine/platform/WindowLoop.h"
#include "engine/render/WindowRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

namespace engine::platform {

void canvasPixelSize(float designW, float designH, double cssW, double cssH, double pixelRatio, int& w,
                     int& h, double maxScale) {
    cssW = std::max(cssW, 1.0);
    cssH = std::max(cssH, 1.0);
    double ratio = pixelRatio > 0 ? pixelRatio : 1;
    const double scale = std::min(cssW * ratio / designW, cssH * ratio / designH);
    if (scale > maxScale) ratio *= maxScale / scale;
    w = std::max(1, int(std::lround(cssW * ratio)));
    h = std::max(1, int(std::lround(cssH * ratio)));
}

double DrawScale::frame(double intervalMs) {
    // A stall (a hidden page, a debugger) says nothing about the pace of drawing.
    if (intervalMs <= 0 || intervalMs > 250) {
        lateFor_ = 0;
        return scale_;
    }
    average_ += (intervalMs - average_) * 0.1;
    lateFor_ = average_ > 18 ? lateFor_ + intervalMs : 0; // one frame in about twelve missed
    if (lateFor_ >= 1500 && scale_ > MIN) {
        scale_ = std::max(MIN, scale_ - STEP);
        lateFor_ = 0;
        average_ = 1000.0 / 60;
    }
    return scale_;
}

#ifdef __EMSCRIPTEN__

namespace {

WindowLoop* g_loop = nullptr;
DrawScale g_scale;
double g_lastFrame = 0;

/// Sizes the canvas's pixels to the viewport; the page's style sizes its CSS box.
void fitCanvas(WindowLoop& loop) {
    SDL_Window* window = loop.window().window();
    if (!window) return;
    double cssW = 0, cssH = 0;
    if (emscripten_get_element_css_size("#canvas", &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS) return;
    const Size design = loop.window().letterbox().design;
    int w = 0, h = 0;
    canvasPixelSize(design.width, design.height, cssW, cssH, emscripten_get_device_pixel_ratio(), w, h,
                    g_scale.scale());
    int cw = 0, ch = 0;
    SDL_GetWindowSize(window, &cw, &ch);
    if (cw != w || ch != h) SDL_SetWindowSize(window, w, h);
}

void frame(void* arg) {
    auto* loop = static_cast<WindowLoop*>(arg);
    const double now = emscripten_get_now();
    if (g_lastFrame > 0) g_scale.frame(now - g_lastFrame);
    g_lastFrame = now;
    fitCanvas(*loop);
    if (loop->runFrame()) return;
    emscripten_cancel_main_loop();
    g_loop = nullptr;
    EM_ASM({
        if (typeof Module.pippaloEnded == "function") Module.pippaloEnded();
    });
}

} // namespace

void runInBrowser(WindowLoop& loop) {
    g_loop = &loop;
    loop.setPacedByHost(true);
    fitCanvas(loop);
    emscripten_set_main_loop_arg(frame, &loop, 0, 1);
}

#else

void runInBrowser(WindowLoop& loop) {
    std::atomic<bool> never{false};
    loop.run(never);
}

#endif

} // namespace engine::platform

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE void pippalo_page_visible(int visible) {
    if (engine::platform::g_loop) engine::platform::g_loop->setShown(visible != 0);
}

/// Whether the game stands still because its page is hidden (for the page's own checks).
extern "C" EMSCRIPTEN_KEEPALIVE int pippalo_page_paused() {
    return engine::platform::g_loop && !engine::platform::g_loop->isActive();
}
#endif
