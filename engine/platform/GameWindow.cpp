// Trying a display that is not there prints the display libraries' noise, so a missing display is
// found out first; with only an X display, Wayland is not tried either.
#include "engine/platform/GameWindow.h"

#include "engine/base/Log.h"

#include <SDL.h>

#include <cstdlib>

namespace engine::platform {

namespace {
bool isSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}
} // namespace

std::unique_ptr<WindowRenderer> openGameWindow(Size design, const WindowOptions& options, std::string& whyNot,
                                               std::string* chosen) {
    whyNot.clear();
#ifdef __EMSCRIPTEN__
    // A page's display is its canvas, always there.
    std::unique_ptr<WindowRenderer> page = createWindowRenderer(design, options, chosen);
    if (!page) whyNot = "the page's canvas could not be drawn on";
    return page;
#endif
    const bool explicitDriver = isSet("SDL_VIDEODRIVER");
    if (!explicitDriver && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) {
        whyNot = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    setWarningSink([&whyNot](const std::string& w) {
        std::string line = w.rfind("no display: ", 0) == 0 ? w.substr(12) : w;
        whyNot += (whyNot.empty() ? "" : "; ") + line;
    });
    if (!explicitDriver && !isSet("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    std::unique_ptr<WindowRenderer> w = createWindowRenderer(design, options, chosen);
    setWarningSink({});
    if (w && !explicitDriver) {
        std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver == "offscreen" || driver == "dummy") {
            w.reset();
            whyNot = isSet("DISPLAY")
                         ? std::string("cannot connect to the display \"") + std::getenv("DISPLAY") + "\""
                         : "only SDL's " + driver + " video driver is available";
        }
    }
    if (!w) closeVideo();
    return w;
}

void closeVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace engine::platform
