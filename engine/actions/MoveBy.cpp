// MoveBy tracks where it last put the node, so an outside move shifts its path instead of being undone.
#include "engine/actions/MoveBy.h"

#include "engine/actions/Interpolate.h"
#include "engine/scene/Node.h"

namespace engine {

MoveByPtr MoveBy::create(float duration, Vec2 delta) {
    auto a = std::make_shared<MoveBy>();
    a->duration_ = sanitizeDuration(duration);
    a->delta_ = delta;
    return a;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    Vec2 now = target_->getPosition();
    start_ += now - previous_;
    Vec2 p = start_ + delta_ * t;
    target_->setPosition(p);
    previous_ = p;
}

std::shared_ptr<Action> MoveBy::clone() const {
    return create(duration_, delta_);
}

} // namespace engine
