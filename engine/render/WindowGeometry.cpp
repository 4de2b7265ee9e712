// Asks the X server itself, through the Xlib that SDL has already loaded; kept out of the unity
// batches because Xlib's headers define words such as None and Status as macros.
#include "engine/render/WindowGeometry.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <string>

namespace engine {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

/// The few Xlib calls used, found in the library SDL loaded for its X11 driver.
struct Xlib {
    using GetGeometry = Status (*)(Display*, Drawable, ::Window*, int*, int*, unsigned*, unsigned*, unsigned*,
                                   unsigned*);
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using GetSelectionOwner = ::Window (*)(Display*, Atom);
    using MoveResizeWindow = int (*)(Display*, ::Window, int, int, unsigned, unsigned);
    using RaiseWindow = int (*)(Display*, ::Window);
    using Flush = int (*)(Display*);
    GetGeometry getGeometry = nullptr;
    InternAtom internAtom = nullptr;
    GetSelectionOwner getSelectionOwner = nullptr;
    MoveResizeWindow moveResizeWindow = nullptr;
    RaiseWindow raiseWindow = nullptr;
    Flush flush = nullptr;
    bool ok = false;
};

const Xlib& xlib() {
    static const Xlib x = [] {
        Xlib l;
        // Loaded once for the run, as SDL keeps it too.
        void* lib = SDL_LoadObject("libX11.so.6");
        if (!lib) return l;
        l.getGeometry = reinterpret_cast<Xlib::GetGeometry>(SDL_LoadFunction(lib, "XGetGeometry"));
        l.internAtom = reinterpret_cast<Xlib::InternAtom>(SDL_LoadFunction(lib, "XInternAtom"));
        l.getSelectionOwner =
            reinterpret_cast<Xlib::GetSelectionOwner>(SDL_LoadFunction(lib, "XGetSelectionOwner"));
        l.moveResizeWindow =
            reinterpret_cast<Xlib::MoveResizeWindow>(SDL_LoadFunction(lib, "XMoveResizeWindow"));
        l.raiseWindow = reinterpret_cast<Xlib::RaiseWindow>(SDL_LoadFunction(lib, "XRaiseWindow"));
        l.flush = reinterpret_cast<Xlib::Flush>(SDL_LoadFunction(lib, "XFlush"));
        l.ok = l.getGeometry && l.internAtom && l.getSelectionOwner && l.moveResizeWindow && l.raiseWindow &&
               l.flush;
        return l;
    }();
    return x;
}

/// The window's X display and id; false when it is not an X11 window.
bool x11Window(SDL_Window* window, Display*& display, ::Window& id) {
    if (!window || !xlib().ok) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    id = info.info.x11.window;
    return display && id;
}

bool geometry(SDL_Window* window, WindowPlace& place) {
    Display* display = nullptr;
    ::Window id = 0, root = 0;
    if (!x11Window(window, display, id)) return false;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    if (!xlib().getGeometry(display, id, &root, &place.x, &place.y, &w, &h, &border, &depth)) return false;
    place.w = int(w);
    place.h = int(h);
    return place.w > 0 && place.h > 0;
}

} // namespace

bool realWindowSize(SDL_Window* window, int& w, int& h) {
    WindowPlace place;
    if (!geometry(window, place)) return false;
    w = place.w;
    h = place.h;
    return true;
}

bool onBareX11(SDL_Window* window) {
    Display* display = nullptr;
    ::Window id = 0;
    if (!x11Window(window, display, id)) return false;
    // Every window manager that follows the ICCCM owns the selection WM_S<screen>.
    const std::string selection = "WM_S" + std::to_string(DefaultScreen(display));
    Atom atom = xlib().internAtom(display, selection.c_str(), False);
    return atom != 0 && xlib().getSelectionOwner(display, atom) == 0;
}

bool bareX11Place(SDL_Window* window, WindowPlace& place) {
    return geometry(window, place);
}

bool placeOnBareX11(SDL_Window* window, const WindowPlace& place) {
    Display* display = nullptr;
    ::Window id = 0;
    if (!x11Window(window, display, id) || place.w <= 0 || place.h <= 0) return false;
    xlib().moveResizeWindow(display, id, place.x, place.y, unsigned(place.w), unsigned(place.h));
    xlib().raiseWindow(display, id);
    xlib().flush(display);
    return true;
}

#else

bool realWindowSize(SDL_Window*, int&, int&) {
    return false;
}
bool onBareX11(SDL_Window*) {
    return false;
}
bool bareX11Place(SDL_Window*, WindowPlace&) {
    return false;
}
bool placeOnBareX11(SDL_Window*, const WindowPlace&) {
    return false;
}

#endif

} // namespace engine
