// ScaleBy is a ScaleTo whose end is fixed when it starts.
#include "engine/actions/ScaleBy.h"

#include "engine/actions/Interpolate.h"

namespace engine {

ScaleByPtr ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleByPtr ScaleBy::create(float duration, float fx, float fy) {
    auto a = std::make_shared<ScaleBy>();
    a->duration_ = sanitizeDuration(duration);
    a->byX_ = fx;
    a->byY_ = fy;
    return a;
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

std::shared_ptr<Action> ScaleBy::clone() const {
    return create(duration_, byX_, byY_);
}

} // namespace engine
