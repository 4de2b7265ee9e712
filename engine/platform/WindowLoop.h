// The window's main loop: SDL events, one game frame, drawing, and pacing to 60 frames a second.
#pragma once

#include "engine/platform/GameSuspension.h"
#include "engine/platform/WindowInput.h"

#include <atomic>
#include <functional>

namespace engine {
class Director;
class WindowRenderer;
} // namespace engine

namespace engine::platform {

/// Runs the game in its window. Real time passes, clamped so that a stall (a dragged window, a
/// debugger) does not become one huge step. While the window is not focused, or hidden, every touch
/// is lifted and the game is paused (sound included, through onActiveChanged); coming back resumes
/// exactly what ran before.
class WindowLoop {
  public:
    /// What the owner of the loop adds to each frame.
    struct Hooks {
        /// Before each unpaused frame's game step, with its time step.
        std::function<void(double dt)> beforeFrame;
        /// After each frame: true ends the loop.
        std::function<bool()> quitRequested;
        /// The window became inactive (false) or active again (true).
        std::function<void(bool active)> onActiveChanged;
        /// Right before every frame's game step, paused or not, with its time step.
        std::function<void(double dt)> onStep;
        /// Replaces real time: gives each frame's time step (the frame is then paced to it), or
        /// false to end the loop. The window's focus then pauses nothing.
        std::function<bool(double& dt)> recordedStep;
    };

    WindowLoop(WindowRenderer& window, Director& director, Hooks hooks);
    WindowInput& input() { return input_; }
    WindowRenderer& window() { return window_; }

    /// One frame: pending events, the game step, drawing, pacing. False once the loop is to end (the
    /// window closed, the director's end request, or the quit hook).
    bool runFrame();
    /// Runs frames until runFrame says to stop or `interrupted` is set.
    void run(const std::atomic<bool>& interrupted);

    /// Every frame exactly 1/60 s, unpaced, with background decodes finished first: the window's
    /// real event path at the pace of a headless run (for tests).
    void setFixedStep(bool fixed);
    /// Each frame's time step from this function instead of the clock, otherwise as setFixedStep
    /// (for tests of frame times that vary); empty: real time again.
    void setStepSource(std::function<double()> next) { stepSource_ = std::move(next); }
    /// Background decodes finish before each frame, so loading takes the same frames as in a
    /// headless run of the same input (for recordings).
    void setWaitForDecodes(bool wait) { waitForDecodes_ = wait; }
    /// The host paces the frames (a page's animation frames): a frame never sleeps to its end.
    void setPacedByHost(bool paced) { pacedByHost_ = paced; }
    /// The host says the window was hidden or shown (a page's visibility), outside the event queue,
    /// so the game and its sound stop at once.
    void setShown(bool shown);
    /// Whether the window has focus and is shown.
    bool isActive() const { return focused_ && shown_; }
    /// Game time of the frames run while not paused.
    double gameTime() const { return gameTime_; }
    /// Frames run so far.
    long frames() const { return frames_; }

  private:
    void handleWindowEvent(int event);
    void updateActive();

    WindowRenderer& window_;
    Director& director_;
    Hooks hooks_;
    WindowInput input_;
    bool quit_ = false;
    bool focused_ = true, shown_ = true;
    GameSuspension suspension_;
    std::function<double()> stepSource_;
    bool waitForDecodes_ = false;
    bool pacedByHost_ = false;
    double gameTime_ = 0;
    long frames_ = 0;
    uint64_t last_ = 0;
};

} // namespace engine::platform
