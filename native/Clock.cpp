// Fixed clocks follow the director's game time, so a scripted run sees the same calendar every time.
#include "native/Clock.h"

#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace native {

Clock& Clock::getInstance() {
    static Clock c;
    return c;
}

int64_t Clock::now() const {
    if (!fixed_) return int64_t(std::time(nullptr)) + offset_;
    // A reset director starts its time again at 0; the clock then holds at its start.
    double elapsed = std::max(0.0, engine::Director::getInstance()->getTotalTime() - gameTimeAtStart_);
    // Game time is stepped in 1/60 s; a hair of slack keeps 60 frames from reading 0.99999 s.
    return epoch_ + offset_ + int64_t(std::floor(elapsed + 1e-6));
}

void Clock::startAt(int64_t epoch) {
    fixed_ = true;
    epoch_ = epoch;
    offset_ = 0;
    gameTimeAtStart_ = engine::Director::getInstance()->getTotalTime();
}

void Clock::useSystemClock() {
    fixed_ = false;
}

} // namespace native
