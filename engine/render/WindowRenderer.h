// The game's window, whichever renderer draws into it: what the window loop, its input and the
// session need of it.
#pragma once

#include "engine/render/Letterbox.h"
#include "engine/render/Renderer.h"
#include "engine/render/WindowGeometry.h"

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

/// A resizable window showing the design size letterboxed. Implemented by a renderer (SDL's, or
/// the engine's own rasterizer presenting through SDL), which is also the Renderer drawing into it.
class WindowRenderer {
  public:
    virtual ~WindowRenderer();
    /// The renderer that draws this window's frames (the same object).
    virtual Renderer& renderer() = 0;
    /// "sdl" or "engine".
    virtual const char* kind() const = 0;

    /// Where the design area sits in the window as it is now: what is drawn and what input maps to.
    /// The window's size is the one it really has on the display as last asked (refreshSize).
    Letterbox letterbox() const;
    /// Asks the display server for the window's real size; each frame does, before it draws.
    void refreshSize();
    /// Full screen on or off. Where no window manager grants it (a bare X server), the window is
    /// moved over its whole display and back to where it was by the game itself.
    void toggleFullscreen();
    bool isFullscreen() const;
    SDL_Window* window() const { return window_; }
    uint32_t windowId() const;

    /// The window as the Renderer that owns it (for Director::setRenderer).
    static std::unique_ptr<Renderer> asRenderer(std::unique_ptr<WindowRenderer> window);

  protected:
    /// Opens the SDL window for a design size; null (with a warning) when it cannot be.
    static SDL_Window* openWindow(Size design, const WindowOptions& options);
    /// An SDL renderer for the window: accelerated unless `options.software`.
    static SDL_Renderer* createSdlRenderer(SDL_Window* window, const WindowOptions& options);
    /// Destroys the SDL renderer and the window.
    void closeWindow();

    Size windowDesign_{640, 960};
    SDL_Window* window_ = nullptr;
    /// What presents the frame (its output size is the drawable); none when frames are written to
    /// the window's surface.
    SDL_Renderer* output_ = nullptr;
    /// The window's size on the display as last asked, in pixels; 0 when the driver cannot tell.
    int realW_ = 0, realH_ = 0;
    /// SDL's own size when the display server was last asked.
    int askedW_ = 0, askedH_ = 0;
    /// Where the window was before full screen on a bare X server (empty when unknown).
    WindowPlace windowed_;
};

/// Whether SDL can draw on a hardware renderer that is not a software rasteriser; `why` says what
/// was found (for the console).
bool sdlHasHardwareRenderer(std::string& why);

} // namespace engine
