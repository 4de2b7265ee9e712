// RotateTo turns through at most half a turn; at its end it sets the requested angle itself, which
// looks the same as the angle reached but keeps the node's rotation value the one asked for.
#include "engine/actions/RotateTo.h"

#include "engine/actions/Interpolate.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

RotateToPtr RotateTo::create(float duration, float degrees) {
    auto a = std::make_shared<RotateTo>();
    a->duration_ = sanitizeDuration(duration);
    a->end_ = degrees;
    return a;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    float d = std::fmod(end_ - start_, 360.f);
    if (d > 180)
        d -= 360;
    else if (d < -180)
        d += 360;
    diff_ = d;
}

void RotateTo::update(float t) {
    if (!target_) return;
    target_->setRotation(t == 1 ? end_ : start_ + diff_ * t);
}

std::shared_ptr<Action> RotateTo::clone() const {
    return create(duration_, end_);
}

} // namespace engine
