// A run that ends inside a frame is restarted and given the rest of that frame at once.
#include "engine/actions/RepeatForever.h"

#include "engine/base/Log.h"

namespace engine {

RepeatForeverPtr RepeatForever::create(const FiniteTimeActionPtr& action) {
    auto r = std::make_shared<RepeatForever>();
    if (!action) warn("RepeatForever: no action to repeat");
    r->inner_ = action;
    return r;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    ++run_;
    running_ = true;
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!running_ || !inner_) return;
    const uint64_t run = run_;
    FiniteTimeActionPtr a = inner_;
    a->step(dt);
    if (run != run_) return;
    while (a->isDone()) {
        double remaining = a->getSurplus();
        a->stop();
        if (run != run_) return;
        a->startWithTarget(target_);
        if (run != run_) return;
        // A run that takes no time would loop without end within one frame: it waits for the next.
        if (a->getDuration() <= TIME_EPSILON) return;
        a->step(float(remaining));
        if (run != run_) return;
    }
}

void RepeatForever::stop() {
    if (running_) {
        running_ = false;
        ++run_;
        if (inner_) inner_->stop();
    }
    Action::stop();
}

std::shared_ptr<Action> RepeatForever::clone() const {
    return create(inner_ ? inner_->cloneFinite() : nullptr);
}

} // namespace engine
