// The calendar clock of the game: whole seconds, either the system's or a fixed start that moves
// with game time so that runs repeat exactly.
#pragma once

#include <cstdint>

namespace native {

/// Calendar time in whole seconds since 1970.
class Clock {
  public:
    static Clock& getInstance();

    /// The current calendar time in whole seconds.
    int64_t now() const;
    /// From now on the clock reads `epoch` plus the game time elapsed since this call.
    void startAt(int64_t epoch);
    /// Back to the system clock (an advance given earlier is kept).
    void useSystemClock();
    /// Moves the clock forward (or back, for a negative amount) by whole seconds.
    void advance(int64_t seconds) { offset_ += seconds; }

  private:
    Clock() = default;
    bool fixed_ = false;
    int64_t epoch_ = 0;
    double gameTimeAtStart_ = 0;
    int64_t offset_ = 0;
};

} // namespace native
