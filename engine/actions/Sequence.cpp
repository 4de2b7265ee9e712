// Each step checks whether the sequence was stopped or restarted by what it just ran (a call that
// stops it or removes its node) and then returns at once without touching anything.
#include "engine/actions/Sequence.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

SequencePtr Sequence::create(std::vector<FiniteTimeActionPtr> actions) {
    auto s = std::make_shared<Sequence>();
    double total = 0;
    for (auto& a : actions) {
        if (!a) {
            warn("Sequence: a null action was left out");
            continue;
        }
        total += a->getDuration();
        s->actions_.push_back(std::move(a));
    }
    s->duration_ = float(total);
    return s;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++run_;
    running_ = true;
    current_ = 0;
    if (!actions_.empty()) actions_[0]->startWithTarget(target);
}

void Sequence::step(float dt) {
    if (done_ || !running_) return;
    const uint64_t run = run_;
    elapsed_ += dt;
    double remaining = dt;
    while (current_ < actions_.size()) {
        FiniteTimeActionPtr a = actions_[current_];
        a->step(float(remaining));
        if (run != run_) return;
        if (!a->isDone()) return;
        remaining = a->getSurplus();
        ++current_;
        a->stop();
        if (run != run_) return;
        if (current_ < actions_.size()) {
            actions_[current_]->startWithTarget(target_);
            if (run != run_) return;
        }
    }
    done_ = true;
    surplus_ = remaining;
}

void Sequence::update(float t) {
    if (done_ || !running_) return;
    double goal = std::clamp(double(t), 0.0, 1.0) * duration_;
    double delta = goal - elapsed_;
    // At the very end, make sure rounding in the conversions cannot leave the last step unfinished.
    if (t >= 1) delta = std::max(delta, 0.0) + TIME_EPSILON;
    if (delta > 0) step(float(delta));
}

void Sequence::stop() {
    if (running_) {
        running_ = false;
        ++run_;
        if (current_ < actions_.size()) actions_[current_]->stop();
    }
    ActionInterval::stop();
}

std::shared_ptr<Action> Sequence::clone() const {
    std::vector<FiniteTimeActionPtr> copies;
    copies.reserve(actions_.size());
    for (auto& a : actions_)
        copies.push_back(a->cloneFinite());
    return create(std::move(copies));
}

} // namespace engine
