// Opening the game's window on the desktop's display, and closing the video system again.
#pragma once

#include "engine/render/WindowRenderer.h"

#include <memory>
#include <string>

namespace engine::platform {

/// The window, or null with the reason in `whyNot` when there is no display to open it on: neither
/// DISPLAY nor WAYLAND_DISPLAY set, a display that does not answer, or only SDL's offscreen or
/// dummy driver (which SDL falls back to silently). An SDL_VIDEODRIVER set by hand is taken as it is.
/// `chosen` gets the renderer drawing it and why.
std::unique_ptr<WindowRenderer> openGameWindow(Size design, const WindowOptions& options, std::string& whyNot,
                                               std::string* chosen = nullptr);
/// Shuts the video system down after the window has gone.
void closeVideo();

} // namespace engine::platform
