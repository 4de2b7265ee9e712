// All members get the same time; the group's surplus is that of the member that finished last.
#include "engine/actions/Spawn.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// Runs a group of actions side by side. create sets the length to the longest member's, or 0 with
// none; startWithTarget starts each member, and step feeds each unfinished one until the last is
// done. finished_ is shared by step and stopMembers, so a member that step has already stopped is
// not stopped again.
SpawnPtr Spawn::create(std::vector<FiniteTimeActionPtr> actions) {
    auto s = std::make_shared<Spawn>();
    s->setActions(std::move(actions), "Spawn");
    float longest = 0;
    for (auto& a : s->actions_)
        longest = std::max(longest, a->getDuration());
    s->duration_ = longest;
    return s;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const uint64_t run = beginRun();
    // Sized before any member starts, because a start may stop the group and stopMembers then
    // indexes finished_.
    finished_.assign(actions_.size(), false);
    for (auto& a : actions_) {
        a->startWithTarget(target);
        if (stale(run)) return;
    }
}

void Spawn::step(float dt) {
    if (done_ || !isRunning()) return;
    const uint64_t run = currentRun();
    elapsed_ += dt;
    bool all = true;
    double surplus = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeActionPtr a = actions_[i];
        a->step(dt);
        if (stale(run)) return;
        if (!a->isDone()) {
            all = false;
            continue;
        }
        finished_[i] = true;
        // With dt 0.5 and members needing 0.2 and 0.4 more, the surpluses are 0.3 and 0.1, so the
        // group reports 0.1.
        surplus = std::min(surplus, a->getSurplus());
        a->stop();
        if (stale(run)) return;
    }
    if (!all) return;
    done_ = true;
    // Still infinite when the group has no members: the whole frame is left over.
    surplus_ = std::isinf(surplus) ? dt : surplus;
}

void Spawn::stopMembers() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) actions_[i]->stop();
}

} // namespace engine
