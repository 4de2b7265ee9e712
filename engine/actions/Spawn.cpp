// All members get the same time; the group's surplus is that of the member that finished last.
#include "engine/actions/Spawn.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// Runs a group of actions in parallel: create takes the longest duration, start begins each
// member, and step hands the same dt to those not yet finished. update turns a progress value into
// such a step. Starting the group, or stopping it while it runs, changes run_, so a loop that sees
// a different value after calling a member returns at once.
SpawnPtr Spawn::create(std::vector<FiniteTimeActionPtr> actions) {
    auto s = std::make_shared<Spawn>();
    float longest = 0;
    for (auto& a : actions) {
        if (!a) {
            warn("Spawn: a null action was left out");
            continue;
        }
        longest = std::max(longest, a->getDuration());
        s->actions_.push_back(std::move(a));
    }
    s->duration_ = longest;
    return s;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const uint64_t run = ++run_;
    running_ = true;
    finished_.assign(actions_.size(), false);
    for (auto& a : actions_) {
        a->startWithTarget(target);
        if (run != run_) return;
    }
}

void Spawn::step(float dt) {
    if (done_ || !running_) return;
    const uint64_t run = run_;
    elapsed_ += dt;
    bool all = true;
    double surplus = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeActionPtr a = actions_[i];
        a->step(dt);
        if (run != run_) return;
        if (!a->isDone()) {
            all = false;
            continue;
        }
        finished_[i] = true;
        // Overruns of 0.4 and 0.1 in one step leave 0.1, the time since the last member ended.
        surplus = std::min(surplus, a->getSurplus());
        a->stop();
        if (run != run_) return;
    }
    if (!all) return;
    done_ = true;
    // Still infinite when no member finished here, as in an empty group, which passes on the whole
    // dt.
    surplus_ = std::isinf(surplus) ? dt : surplus;
}

void Spawn::update(float t) {
    if (done_ || !running_) return;
    double goal = std::clamp(double(t), 0.0, 1.0) * duration_;
    double delta = goal - elapsed_;
    // elapsed_ may already have reached the goal, and a delta of 0 would skip the final step.
    if (t >= 1) delta = std::max(delta, 0.0) + TIME_EPSILON;
    if (delta > 0) step(float(delta));
}

void Spawn::stop() {
    if (running_) {
        running_ = false;
        // Changed before the members stop, so a step still under way notices.
        ++run_;
        for (size_t i = 0; i < actions_.size(); ++i)
            if (!finished_[i]) actions_[i]->stop();
    }
    ActionInterval::stop();
}

std::shared_ptr<Action> Spawn::clone() const {
    std::vector<FiniteTimeActionPtr> copies;
    copies.reserve(actions_.size());
    for (auto& a : actions_)
        copies.push_back(a->cloneFinite());
    return create(std::move(copies));
}

} // namespace engine
