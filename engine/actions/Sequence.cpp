// Each step checks whether the sequence was stopped or restarted by what it just ran (a call that
// stops it or removes its node) and then returns at once without touching anything.
#include "engine/actions/Sequence.h"

namespace engine {

SequencePtr Sequence::create(std::vector<FiniteTimeActionPtr> actions) {
    auto s = std::make_shared<Sequence>();
    s->setActions(std::move(actions), "Sequence");
    double total = 0;
    for (auto& a : s->actions_)
        total += a->getDuration();
    s->duration_ = float(total);
    return s;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    beginRun();
    current_ = 0;
    if (!actions_.empty()) actions_[0]->startWithTarget(target);
}

void Sequence::step(float dt) {
    if (done_ || !isRunning()) return;
    const uint64_t run = currentRun();
    elapsed_ += dt;
    double remaining = dt;
    while (current_ < actions_.size()) {
        FiniteTimeActionPtr a = actions_[current_];
        a->step(float(remaining));
        if (stale(run)) return;
        if (!a->isDone()) return;
        remaining = a->getSurplus();
        ++current_;
        a->stop();
        if (stale(run)) return;
        if (current_ < actions_.size()) {
            actions_[current_]->startWithTarget(target_);
            if (stale(run)) return;
        }
    }
    done_ = true;
    surplus_ = remaining;
}

void Sequence::stopMembers() {
    if (current_ < actions_.size()) actions_[current_]->stop();
}

} // namespace engine
