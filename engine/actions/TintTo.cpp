// TintTo interpolates each channel from the colour the node has when the action starts.
#include "engine/actions/TintTo.h"

#include "engine/actions/Interpolate.h"
#include "engine/scene/Node.h"

namespace engine {

TintToPtr TintTo::create(float duration, Color3B color) {
    auto a = std::make_shared<TintTo>();
    a->duration_ = sanitizeDuration(duration);
    a->end_ = color;
    return a;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(Color3B(lerpChannel(start_.r, end_.r, t), lerpChannel(start_.g, end_.g, t),
                              lerpChannel(start_.b, end_.b, t)));
}

std::shared_ptr<Action> TintTo::clone() const {
    return create(duration_, end_);
}

} // namespace engine
