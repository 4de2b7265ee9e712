// The desktop's back key: Escape taps the screen's own back control, as the player would.
#pragma once

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Node.h"

namespace shell {

/// The back control a tap would reach now: the close button of the topmost pop-up view, the pause
/// button of a running game, or the back button of a menu; null where the screen has none (the
/// title, a view without a close button).
engine::Node* findBackControl(engine::Node* scene);
/// Taps the back control at its drawn centre through the touch input; false when there is none.
bool tapBackControl(engine::Node* scene, engine::EventDispatcher& input);

} // namespace shell
