// One frame follows the engine's order: window events and input first, then the director's frame.
#include "engine/platform/WindowLoop.h"

#include "engine/core/Director.h"
#include "engine/render/WindowRenderer.h"

#include <SDL.h>

#include <algorithm>

namespace engine::platform {

namespace {
constexpr double FRAME = 1.0 / 60.0;
// The most real time one frame may pass on: after a 2 s stall the game advances 1/15 s and the
// rest is dropped.
constexpr double MAX_STEP = 1.0 / 15.0;
constexpr double INACTIVE_FRAME = 0.1; // an inactive window needs far fewer frames
} // namespace

WindowLoop::WindowLoop(WindowRenderer& window, Director& director, Hooks hooks)
    : window_(window), director_(director), hooks_(std::move(hooks)), input_(window) {
    last_ = SDL_GetPerformanceCounter();
    // A window that opens without focus (a window manager that does not give it) is still played.
    focused_ = true;
}

void WindowLoop::handleWindowEvent(int event) {
    switch (event) {
    case SDL_WINDOWEVENT_CLOSE:
        quit_ = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        focused_ = false;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        focused_ = true;
        break;
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
        shown_ = false;
        break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_EXPOSED:
        shown_ = true;
        break;
    default:
        break;
    }
    updateActive();
}

// Acts only on a change, with the suspension as memory of the last state: losing focus and then
// being minimized suspends once, and the game resumes only when the window is both focused and
// shown again.
void WindowLoop::updateActive() {
    if (hooks_.recordedStep) return; // a replay runs on whatever the window does
    bool active = isActive();
    if (!active && !suspension_.suspended()) {
        // The window's own touches go first, so that its input keeps no finger or button as down
        // once the game is suspended.
        input_.cancelAll(director_.getEventDispatcher());
        suspension_.suspend(director_);
        if (hooks_.onActiveChanged) hooks_.onActiveChanged(false);
    } else if (active && suspension_.suspended()) {
        suspension_.resume(director_);
        if (hooks_.onActiveChanged) hooks_.onActiveChanged(true);
    }
}

void WindowLoop::setFixedStep(bool fixed) {
    // Both calls replace the step source, so passing false also drops one given to setStepSource.
    if (fixed)
        setStepSource([] { return FRAME; });
    else
        setStepSource({});
}

bool WindowLoop::runFrame() {
    const double freq = double(SDL_GetPerformanceFrequency());
    Uint64 frameStart = SDL_GetPerformanceCounter();
    auto& dispatcher = director_.getEventDispatcher();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT)
            quit_ = true;
        else if (e.type == SDL_WINDOWEVENT && e.window.windowID == window_.windowId())
            handleWindowEvent(e.window.event);
        else
            input_.handle(e, dispatcher);
    }
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = stepSource_ ? stepSource_() : std::min(double(now - last_) / freq, MAX_STEP);
    // Kept up to date even when the clock is not used, so going back to real time does not begin
    // with a long step.
    last_ = now;
    // The hook overwrites dt through its reference; false ends the loop before the game step, and
    // that frame is not counted.
    if (hooks_.recordedStep && !hooks_.recordedStep(dt)) quit_ = true;
    if (quit_) return false;
    if (hooks_.beforeFrame && !director_.isPaused()) hooks_.beforeFrame(dt);
    if (hooks_.onStep) hooks_.onStep(dt);
    if (stepSource_ || waitForDecodes_) director_.getTextureCache().waitForAsync();
    director_.mainLoop(dt);
    ++frames_;
    // Asked after the step: a frame that pauses the game adds nothing, one that resumes it adds
    // its whole dt.
    if (!director_.isPaused()) gameTime_ += dt;
    if (hooks_.quitRequested && hooks_.quitRequested()) quit_ = true;
    if (director_.isEndRequested()) quit_ = true;
    if (!stepSource_) {
        double spent = double(SDL_GetPerformanceCounter() - frameStart) / freq;
        // With 5 ms spent of a 16.7 ms frame, the delay is 11 ms, the fraction cut off.
        double target = suspension_.suspended() ? INACTIVE_FRAME : hooks_.recordedStep ? dt : FRAME;
        if (spent < target) SDL_Delay(Uint32((target - spent) * 1000));
    }
    return !quit_;
}

void WindowLoop::run(const std::atomic<bool>& interrupted) {
    // An interruption during a frame takes effect once that frame is complete.
    while (!interrupted && runFrame()) {
    }
}

} // namespace engine::platform
