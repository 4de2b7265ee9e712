// Opacity is interpolated and rounded per step, so a fade ends exactly on its value.
#include "engine/actions/FadeTo.h"

#include "engine/actions/Interpolate.h"
#include "engine/scene/Node.h"

namespace engine {

// Fades by reading the node's opacity at start and blending from it to end_ on each update, with
// FadeIn and FadeOut differing only in a fixed end_ and their own clone.
FadeToPtr FadeTo::create(float duration, uint8_t opacity) {
    auto a = std::make_shared<FadeTo>();
    a->duration_ = sanitizeDuration(duration);
    a->end_ = opacity;
    return a;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // Halfway from 255 to 0, 127.5 rounds to 128.
    if (target_) target_->setOpacity(lerpChannel(start_, end_, t));
}

std::shared_ptr<FadeIn> FadeIn::create(float duration) {
    auto a = std::make_shared<FadeIn>();
    a->duration_ = sanitizeDuration(duration);
    // The fade starts from the current opacity, not from 0.
    a->end_ = 255;
    return a;
}

std::shared_ptr<FadeOut> FadeOut::create(float duration) {
    auto a = std::make_shared<FadeOut>();
    a->duration_ = sanitizeDuration(duration);
    a->end_ = 0;
    return a;
}

std::shared_ptr<Action> FadeTo::clone() const {
    return create(duration_, end_);
}

} // namespace engine
