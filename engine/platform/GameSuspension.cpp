// The same steps serve the window and a replay of it, so a recorded focus change replays exactly.
#include "engine/platform/GameSuspension.h"

#include "engine/core/Director.h"

namespace engine::platform {

void GameSuspension::suspend(Director& director) {
    if (suspended_) return;
    suspended_ = true;
    director.getEventDispatcher().cancelAllTouches();
    paused_ = !director.isPaused();
    if (paused_) director.pause();
}

void GameSuspension::resume(Director& director) {
    if (!suspended_) return;
    suspended_ = false;
    if (paused_) director.resume();
    paused_ = false;
}

} // namespace engine::platform
