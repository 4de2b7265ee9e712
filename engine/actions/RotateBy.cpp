// RotateBy adds to the rotation the node has when the action starts.
#include "engine/actions/RotateBy.h"

#include "engine/actions/Interpolate.h"
#include "engine/scene/Node.h"

namespace engine {

RotateByPtr RotateBy::create(float duration, float degrees) {
    auto a = std::make_shared<RotateBy>();
    a->duration_ = sanitizeDuration(duration);
    a->delta_ = degrees;
    return a;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

std::shared_ptr<Action> RotateBy::clone() const {
    return create(duration_, delta_);
}

} // namespace engine
