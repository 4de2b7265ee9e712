// MoveTo interpolates from the position the node has when the action starts.
#include "engine/actions/MoveTo.h"

#include "engine/actions/Interpolate.h"
#include "engine/scene/Node.h"

namespace engine {

MoveToPtr MoveTo::create(float duration, Vec2 position) {
    auto a = std::make_shared<MoveTo>();
    a->duration_ = sanitizeDuration(duration);
    a->end_ = position;
    return a;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (target_) target_->setPosition(lerp(start_, end_, t));
}

std::shared_ptr<Action> MoveTo::clone() const {
    return create(duration_, end_);
}

} // namespace engine
