// Mouse and finger events carry window positions (points, and fractions of the window for fingers);
// SDL is given no logical size, so it rewrites none of them and the letterbox maps each once.
#include "engine/platform/WindowInput.h"

#include "engine/render/WindowRenderer.h"

#include <SDL.h>

namespace engine::platform {

namespace {
// Turns SDL mouse, finger and key events into engine touches and keys. handle sorts events by
// type, and positions go through the letterbox the window gives at that moment. A press that
// begins inside the design area is remembered, in mouseDown_ or fingers_, and later moves and
// releases count only while it is. cancelAll forgets these presses and cancels the dispatcher's
// touches, so what still arrives from them is dropped.
KeyCode keyFor(SDL_Keycode k) {
    switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return KeyCode::Back;
    case SDLK_MENU:
    case SDLK_APPLICATION:
        return KeyCode::Menu;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Enter;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_F11:
        return KeyCode::F11;
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_DOWN:
        return KeyCode::Down;
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_RIGHT:
        return KeyCode::Right;
    default:
        return KeyCode::Unknown;
    }
}
} // namespace

WindowInput::WindowInput(WindowRenderer& window) : window_(window) {
    // Touches come as finger events and the mouse as mouse events, never one dressed as the other.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
}

bool WindowInput::handle(const SDL_Event& e, EventDispatcher& input) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Other buttons, and mouse events SDL made from touches, are reported as handled but start
        // no touch.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
        mouseButton(e.type == SDL_MOUSEBUTTONDOWN, e.button.x, e.button.y, input);
        return true;
    case SDL_MOUSEMOTION:
        // Without a remembered press there is no touch to move, so plain hovering is dropped here.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return true;
        // Where the release was not seen (no capture on this platform), the first move without the
        // button ends the touch there.
        if (!(e.motion.state & SDL_BUTTON_LMASK)) {
            mouseButton(false, e.motion.x, e.motion.y, input);
            return true;
        }
        {
            Letterbox box = window_.letterbox();
            input.dispatchTouch(TouchPhase::Moved, MOUSE_TOUCH,
                                box.clampToDesign(box.windowToDesign(float(e.motion.x), float(e.motion.y))));
        }
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
        finger(e.type, int64_t(e.tfinger.fingerId), e.tfinger.x, e.tfinger.y, input);
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        bool down = e.type == SDL_KEYDOWN;
        // Auto-repeat is swallowed, so a held key is dispatched as one press and a held F11
        // toggles full screen once.
        if (down && e.key.repeat) return true;
        if (down && e.key.keysym.sym == SDLK_F11) {
            if (onToggleFullscreen)
                onToggleFullscreen();
            else
                window_.toggleFullscreen();
        }
        KeyCode k = keyFor(e.key.keysym.sym);
        if (k != KeyCode::Unknown) input.dispatchKey(k, down);
        if (down && k == KeyCode::Back && onBack) onBack();
        return true;
    }
    default:
        return false;
    }
}

void WindowInput::mouseButton(bool down, int x, int y, EventDispatcher& input) {
    Letterbox box = window_.letterbox();
    Vec2 p = box.windowToDesign(float(x), float(y));
    if (down) {
        // A refused press leaves mouseDown_ unset, so its moves and its release are ignored as
        // well.
        if (mouseDown_ || blocked_ || !box.contains(p)) return;
        mouseDown_ = true;
        SDL_CaptureMouse(SDL_TRUE); // fails harmlessly where the platform cannot capture
        input.dispatchTouch(TouchPhase::Began, MOUSE_TOUCH, p);
    } else {
        // blocked_ is not asked here: a press that began before the blocking must still get its
        // end.
        if (!mouseDown_) return;
        mouseDown_ = false;
        SDL_CaptureMouse(SDL_FALSE);
        input.dispatchTouch(TouchPhase::Ended, MOUSE_TOUCH, box.clampToDesign(p));
    }
}

int WindowInput::freeFingerId() const {
    // With ids 1 and 3 in use this gives 2; the map is finite, so the search ends.
    for (int id = 1;; ++id) {
        bool used = false;
        for (auto& [sdl, mine] : fingers_)
            used = used || mine == id;
        if (!used) return id;
    }
}

void WindowInput::finger(uint32_t type, int64_t fingerId, float nx, float ny, EventDispatcher& input) {
    Letterbox box = window_.letterbox();
    Vec2 p = box.normalizedToDesign(nx, ny);
    auto it = fingers_.find(fingerId);
    if (type == SDL_FINGERDOWN) {
        if (it != fingers_.end() || blocked_ || !box.contains(p)) return;
        int id = freeFingerId();
        fingers_[fingerId] = id;
        input.dispatchTouch(TouchPhase::Began, id, p);
        return;
    }
    if (it == fingers_.end()) return;
    // The id is copied first because erasing invalidates the iterator. The erase comes before the
    // dispatch, so listeners to the end of a touch already find it gone from activeTouches.
    int id = it->second;
    if (type == SDL_FINGERUP) fingers_.erase(it);
    input.dispatchTouch(type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, id,
                        box.clampToDesign(p));
}

// A finger still on the glass afterwards is unknown to fingers_, so it stays silent until it is
// lifted and put down again.
void WindowInput::cancelAll(EventDispatcher& input) {
    if (mouseDown_) {
        mouseDown_ = false;
        SDL_CaptureMouse(SDL_FALSE);
    }
    fingers_.clear();
    input.cancelAllTouches();
}

} // namespace engine::platform
