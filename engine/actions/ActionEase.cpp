// The ease curves. Each maps 0 to 0 and 1 to exactly 1, so an eased action still ends on its value.
#include "engine/actions/ActionEase.h"

#include "engine/base/Log.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
// Bends the progress of an inner interval action. ActionInterval::step keeps the time on the ease
// itself, and update passes the bent fraction to the inner action's update, so the inner step is
// not called here and its own elapsed time stays at 0. Start and stop are forwarded, because the
// inner action needs its own target and start values. Each create stores the inner action through
// setInner.
constexpr float BACK_OVERSHOOT = 1.70158f;
} // namespace

void ActionEase::setInner(const std::shared_ptr<ActionInterval>& inner) {
    if (!inner) warn("ease: no action to ease");
    inner_ = inner;
    // Copied once, so a later change to the inner duration does not reach the ease. Without an
    // inner action it is 0, and the first step finishes.
    duration_ = inner ? inner->getDuration() : 0.f;
}

std::shared_ptr<ActionInterval> ActionEase::cloneInner() const {
    return inner_ ? std::static_pointer_cast<ActionInterval>(inner_->clone()) : nullptr;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void ActionEase::update(float t) {
    // The end bypasses the curve, since ease(1) can miss 1: the elastic curve with period 0.3
    // gives about 1.0005.
    if (inner_ && target_) inner_->update(t >= 1 ? 1.f : ease(t));
}

void ActionEase::stop() {
    // Must come before the base stop, which clears target_ and so keeps a second stop from
    // reaching the inner action.
    if (inner_ && target_) inner_->stop();
    ActionInterval::stop();
}

std::shared_ptr<EaseIn> EaseIn::create(const std::shared_ptr<ActionInterval>& action, float rate) {
    auto e = std::make_shared<EaseIn>();
    e->setInner(action);
    e->rate_ = rate;
    return e;
}
float EaseIn::ease(float t) const {
    return std::pow(t, rate_);
}

std::shared_ptr<EaseOut> EaseOut::create(const std::shared_ptr<ActionInterval>& action, float rate) {
    auto e = std::make_shared<EaseOut>();
    e->setInner(action);
    e->rate_ = rate;
    return e;
}
float EaseOut::ease(float t) const {
    return rate_ == 0 ? 1.f : std::pow(t, 1 / rate_);
}

std::shared_ptr<EaseInOut> EaseInOut::create(const std::shared_ptr<ActionInterval>& action, float rate) {
    auto e = std::make_shared<EaseInOut>();
    e->setInner(action);
    e->rate_ = rate;
    return e;
}
float EaseInOut::ease(float t) const {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate_);
    return 1 - 0.5f * std::pow(2 - t, rate_);
}

std::shared_ptr<EaseSineInOut> EaseSineInOut::create(const std::shared_ptr<ActionInterval>& action) {
    auto e = std::make_shared<EaseSineInOut>();
    e->setInner(action);
    return e;
}
float EaseSineInOut::ease(float t) const {
    return -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1);
}

std::shared_ptr<EaseBackIn> EaseBackIn::create(const std::shared_ptr<ActionInterval>& action) {
    auto e = std::make_shared<EaseBackIn>();
    e->setInner(action);
    return e;
}
float EaseBackIn::ease(float t) const {
    // Negative until t is about 0.63; at 0.5 it gives about -0.088.
    return t * t * ((BACK_OVERSHOOT + 1) * t - BACK_OVERSHOOT);
}

std::shared_ptr<EaseBackOut> EaseBackOut::create(const std::shared_ptr<ActionInterval>& action) {
    auto e = std::make_shared<EaseBackOut>();
    e->setInner(action);
    return e;
}
float EaseBackOut::ease(float t) const {
    // With t shifted to -1..0, this is EaseBackIn turned around: 1 - easeBackIn(1 - t).
    t -= 1;
    return t * t * ((BACK_OVERSHOOT + 1) * t + BACK_OVERSHOOT) + 1;
}

std::shared_ptr<EaseElasticOut> EaseElasticOut::create(const std::shared_ptr<ActionInterval>& action,
                                                       float period) {
    auto e = std::make_shared<EaseElasticOut>();
    e->setInner(action);
    e->period_ = period > 0 ? period : 0.3f;
    return e;
}
float EaseElasticOut::ease(float t) const {
    if (t <= 0) return 0;
    // A quarter period of shift puts the sine at -1 for t = 0, so the curve rises from 0.
    const float s = period_ / 4;
    return std::pow(2.f, -10 * t) * std::sin((t - s) * 2 * std::numbers::pi_v<float> / period_) + 1;
}

} // namespace engine
