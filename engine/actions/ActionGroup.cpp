// The shared half of Sequence and Spawn.
#include "engine/actions/ActionGroup.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

void ActionGroup::setActions(std::vector<FiniteTimeActionPtr> actions, const char* kind) {
    actions_.clear();
    for (auto& a : actions) {
        if (!a) {
            warn(std::string(kind) + ": a null action was left out");
            // Leaving nulls out here is what lets clone() dereference the members unchecked.
            continue;
        }
        actions_.push_back(std::move(a));
    }
}

void ActionGroup::update(float t) {
    if (done_ || !running_) return;
    // With duration_ 2 and elapsed_ 0.5, t = 0.75 gives a goal of 1.5 and a step of 1 second.
    double goal = std::clamp(double(t), 0.0, 1.0) * duration_;
    double delta = goal - elapsed_;
    // An elapsed_ already past the goal counts as no distance left, so the last step is still
    // positive.
    if (t >= 1) delta = std::max(delta, 0.0) + TIME_EPSILON;
    if (delta > 0) step(float(delta));
}

void ActionGroup::stop() {
    if (running_) {
        // Cleared before the members stop, so a stop() re-entered from one of them skips this
        // block.
        running_ = false;
        ++run_;
        stopMembers();
    }
    ActionInterval::stop();
}

std::shared_ptr<Action> ActionGroup::clone() const {
    std::vector<FiniteTimeActionPtr> copies;
    copies.reserve(actions_.size());
    for (auto& a : actions_)
        copies.push_back(a->cloneFinite());
    return makeLike(std::move(copies));
}

} // namespace engine
