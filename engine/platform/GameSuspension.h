// Taking the game away while its window is away: every touch lifted, the game paused, and on the
// way back only what this paused resumed.
#pragma once

namespace engine {
class Director;
}

namespace engine::platform {

/// A game the player paused stays paused when the window comes back.
class GameSuspension {
  public:
    /// Lifts every touch and pauses the game; nothing when already suspended.
    void suspend(Director& director);
    /// Resumes the game if suspend paused it; nothing when not suspended.
    void resume(Director& director);
    bool suspended() const { return suspended_; }

  private:
    bool suspended_ = false;
    bool paused_ = false;
};

} // namespace engine::platform
