// The window's input: SDL mouse, finger and key events become engine touches and keys, mapped
// through the window's letterbox.
#pragma once

#include "engine/input/EventDispatcher.h"

#include <cstdint>
#include <functional>
#include <map>

union SDL_Event;

namespace engine {
class WindowRenderer;
}

namespace engine::platform {

/// The mouse is touch 0 and every finger of a touchscreen a touch of its own (the lowest free id from
/// 1), so several fingers work at once. Events SDL makes up from the other kind (mouse events from
/// touches, touches from the mouse) are ignored, so nothing arrives twice. A press starts only inside
/// the design area; moves and releases outside it are clamped to its edge, and the mouse is captured
/// while its button is down, so a swipe that ends beyond the window still ends as a release.
class WindowInput {
  public:
    /// Touch id of the mouse.
    static constexpr int MOUSE_TOUCH = 0;

    explicit WindowInput(WindowRenderer& window);
    /// Handles one event; true when it was mouse, finger or key input.
    bool handle(const SDL_Event& e, EventDispatcher& input);
    /// Lifts every touch in progress as cancelled (focus lost, window hidden).
    void cancelAll(EventDispatcher& input);
    /// While blocked (the demo player plays) no new mouse or finger touch starts; keys still arrive.
    void setPointerBlocked(bool blocked) { blocked_ = blocked; }
    /// Touches now down that came from this window.
    size_t activeTouches() const { return fingers_.size() + (mouseDown_ ? 1 : 0); }

    /// Called when the back key (Escape) is pressed, after the key went to the key listeners.
    std::function<void()> onBack;
    /// Called for F11; toggles full screen unless replaced.
    std::function<void()> onToggleFullscreen;

  private:
    void mouseButton(bool down, int x, int y, EventDispatcher& input);
    void finger(uint32_t type, int64_t fingerId, float nx, float ny, EventDispatcher& input);
    int freeFingerId() const;

    WindowRenderer& window_;
    bool mouseDown_ = false;
    bool blocked_ = false;
    std::map<int64_t, int> fingers_; ///< SDL finger id to engine touch id
};

} // namespace engine::platform
