// Between runs the inner action is stopped and started again, as a fresh run would be.
#include "engine/actions/Repeat.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

// Runs one inner action times_ times by stepping it directly, so one long step can finish several
// runs. An ease calls update instead, which turns the fraction into a time step. run_ changes on
// every start and on a stop while running, which lets step notice either happening inside an inner
// call.
RepeatPtr Repeat::create(const FiniteTimeActionPtr& action, int times) {
    auto r = std::make_shared<Repeat>();
    if (!action) warn("Repeat: no action to repeat");
    r->inner_ = action;
    r->times_ = action ? std::max(0, times) : 0;
    r->duration_ = action ? float(double(action->getDuration()) * r->times_) : 0.f;
    return r;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++run_;
    running_ = true;
    count_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::step(float dt) {
    if (done_ || !running_) return;
    const uint64_t run = run_;
    elapsed_ += dt;
    double remaining = dt;
    while (count_ < times_) {
        FiniteTimeActionPtr a = inner_;
        a->step(float(remaining));
        if (run != run_) return;
        if (!a->isDone()) return;
        // With 1 s runs, a step of 2.5 leaves 1.5, then 0.5 for the third run.
        remaining = a->getSurplus();
        ++count_;
        a->stop();
        if (run != run_) return;
        if (count_ < times_) {
            a->startWithTarget(target_);
            if (run != run_) return;
        }
    }
    done_ = true;
    surplus_ = remaining;
}

void Repeat::update(float t) {
    if (done_ || !running_) return;
    double goal = std::clamp(double(t), 0.0, 1.0) * duration_;
    double delta = goal - elapsed_;
    // The extra epsilon lets the last run finish despite rounding.
    if (t >= 1) delta = std::max(delta, 0.0) + TIME_EPSILON;
    if (delta > 0) step(float(delta));
}

void Repeat::stop() {
    if (running_) {
        running_ = false;
        ++run_;
        // After the last run, step has already stopped the inner action.
        if (count_ < times_) inner_->stop();
    }
    ActionInterval::stop();
}

std::shared_ptr<Action> Repeat::clone() const {
    return create(inner_ ? inner_->cloneFinite() : nullptr, times_);
}

} // namespace engine
