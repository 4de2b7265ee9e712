// The size a window really has on the display, which SDL's own record can miss: under an X server
// without a window manager, full screen is only asked for, and SDL takes the screen's size as granted.
#pragma once

struct SDL_Window;

namespace engine {

/// A window's place on the display, in pixels.
struct WindowPlace {
    int x = 0, y = 0, w = 0, h = 0;
};

/// The window's size in pixels as the display server has it, asked of the server; false when the
/// video driver has no way to ask (then SDL's own size is the best there is).
bool realWindowSize(SDL_Window* window, int& w, int& h);
/// Whether the window is on an X server that no window manager runs on, so that nobody grants
/// full screen and the game moves and sizes its window itself.
bool onBareX11(SDL_Window* window);
/// Where the window is on a bare X server (its parent is the root there); false when unknown.
bool bareX11Place(SDL_Window* window, WindowPlace& place);
/// Moves and sizes the window on a bare X server and raises it over the others; false when it
/// cannot be asked.
bool placeOnBareX11(SDL_Window* window, const WindowPlace& place);

} // namespace engine
