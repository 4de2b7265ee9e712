// Frames are picked from the exact elapsed time rather than from the 0..1 fraction, so a frame change
// falls on the frame where its multiple of the delay is reached, however long the animation.
#include "engine/actions/Animate.h"

#include "engine/actions/Interpolate.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimatePtr Animate::create(const AnimationPtr& animation) {
    auto a = std::make_shared<Animate>();
    a->animation_ = animation;
    if (!animation) {
        warn("Animate: no animation");
        return a;
    }
    a->frames_ = animation->getFrames();
    a->delay_ = std::max(0.f, animation->getDelayPerUnit());
    a->loops_ = std::max(1, animation->getLoops());
    a->restore_ = animation->getRestoreOriginalFrame();
    a->duration_ = sanitizeDuration(float(a->delay_ * double(a->frames_.size()) * a->loops_));
    return a;
}

std::shared_ptr<Action> Animate::clone() const {
    // The copy plays what this action was made with, even if the animation changed since.
    auto a = std::make_shared<Animate>();
    a->animation_ = animation_;
    a->frames_ = frames_;
    a->delay_ = delay_;
    a->loops_ = loops_;
    a->restore_ = restore_;
    a->duration_ = duration_;
    return a;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    shown_ = -1;
    sprite_.reset();
    original_.reset();
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (!sprite) {
        warn("Animate: the target is not a sprite");
        return;
    }
    sprite_ = sprite->weak_from_this();
    original_ = sprite->getSpriteFrame();
    showAt(0);
}

void Animate::step(float dt) {
    stepping_ = true;
    ActionInterval::step(dt);
    stepping_ = false;
}

void Animate::update(float t) {
    // From our own step the exact time is known; an ease driving us gives only the fraction.
    showAt(stepping_ ? std::min(elapsed_, double(duration_)) : double(t) * duration_);
}

void Animate::showAt(double seconds) {
    if (frames_.empty() || !target_) return;
    auto node = sprite_.lock();
    if (!node) return;
    const double total = double(frames_.size()) * loops_;
    double units = delay_ > 0 ? std::floor((seconds + TIME_EPSILON) / delay_) : total;
    units = std::clamp(units, 0.0, total - 1);
    int index = int(static_cast<long long>(units) % static_cast<long long>(frames_.size()));
    if (index == shown_) return;
    shown_ = index;
    static_cast<Sprite*>(node.get())->setSpriteFrame(frames_[size_t(index)]);
}

void Animate::stop() {
    // A sprite being destroyed can no longer be locked: it is left alone.
    if (restore_ && target_)
        if (auto node = sprite_.lock()) static_cast<Sprite*>(node.get())->setSpriteFrame(original_);
    sprite_.reset();
    original_.reset();
    ActionInterval::stop();
}

} // namespace engine
