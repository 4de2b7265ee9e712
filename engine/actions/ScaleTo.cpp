// ScaleTo interpolates each axis from the scale the node has when the action starts.
#include "engine/actions/ScaleTo.h"

#include "engine/actions/Interpolate.h"
#include "engine/scene/Node.h"

namespace engine {

// Start records the node's scale and update blends from it to the end values, so a start has to
// come before the updates.
ScaleToPtr ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleToPtr ScaleTo::create(float duration, float sx, float sy) {
    auto a = std::make_shared<ScaleTo>();
    a->duration_ = sanitizeDuration(duration);
    a->endX_ = sx;
    a->endY_ = sy;
    return a;
}

// ScaleBy runs this first and multiplies the start values to get its end, so both must be set
// here.
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(lerp(startX_, endX_, t));
    target_->setScaleY(lerp(startY_, endY_, t));
}

// The start scale is not copied, since the copy reads it afresh when started.
std::shared_ptr<Action> ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

} // namespace engine
