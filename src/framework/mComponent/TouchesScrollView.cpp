// Drags and pinches from raw touches; the thresholds keep a resting finger from moving the view.
#include "src/framework/mComponent/TouchesScrollView.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "src/framework/mComponent/TouchFlags.h"

#include <cmath>

using namespace engine;

namespace {
float squaredDistance(Vec2 a, Vec2 b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}
Vec2 midpoint(Vec2 a, Vec2 b) {
    return Vec2((a.x + b.x) / 2, (a.y + b.y) / 2);
}
} // namespace

TouchesScrollView::TouchesScrollView() {
    // A new view starts with clear flags, so one left set by an earlier view or click target
    // cannot block touches here.
    resetTouchFlags();
}

void TouchesScrollView::setScaleSteep(std::optional<float> value) {
    if (value) scaleSteep_ = *value;
}

void TouchesScrollView::setCurrentScale(std::optional<float> value) {
    if (value) currentScale_ = *value;
}

void TouchesScrollView::enter() {
    Layer::enter();
    // Entering again without a clean-up keeps the existing listener; a second one would handle
    // each touch twice.
    if (listener_) return;
    listener_ = EventListenerTouchAllAtOnce::create();
    // The listener goes with the node's clean-up, so `this` is alive whenever it is called.
    listener_->onTouchesBegan = [this](const std::vector<Touch*>& t) { onTouchesBegan(t); };
    listener_->onTouchesMoved = [this](const std::vector<Touch*>& t) { onTouchesMoved(t); };
    listener_->onTouchesEnded = [this](const std::vector<Touch*>& t) { onTouchesEnded(t); };
    // A cancelled touch is over as much as an ended one; otherwise the flags would stay set.
    listener_->onTouchesCancelled = [this](const std::vector<Touch*>& t) { onTouchesEnded(t); };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
}

void TouchesScrollView::cleanup() {
    if (listener_) Director::getInstance()->getEventDispatcher().removeEventListener(listener_);
    // Dropping the reference lets a later enter register a new listener.
    listener_.reset();
    Layer::cleanup();
}

void TouchesScrollView::startPinch(Vec2 a, Vec2 b) {
    pinchDistance_ = squaredDistance(a, b);
    // The offset keeps the view fixed to the fingers' midpoint: midpoint (300, 200) and position
    // (100, 50) give (200, 150), so a midpoint of (310, 200) later puts the view at (110, 50).
    pinchOffset_ = midpoint(a, b) - getPosition();
    start_.reset();
    TOUCHES_MOVE_FLAG = true;
}

void TouchesScrollView::onTouchesBegan(const std::vector<Touch*>& touches) {
    for (Touch* t : touches)
        if (t) fingerAt_[t->getId()] = t->getLocation();
    fingers_ += int(touches.size());
    // Further fingers during a pinch are counted but do not restart it.
    if (pinchDistance_ || touches.empty()) return;
    if (touches.size() >= 2) {
        startPinch(touches[0]->getLocation(), touches[1]->getLocation());
    } else if (!start_) {
        start_ = touches[0]->getLocation();
    } else {
        // A second finger reported by itself pinches against where the first one went down.
        startPinch(*start_, touches[0]->getLocation());
    }
}

void TouchesScrollView::pinchMove(Vec2 a, Vec2 b) {
    float now = squaredDistance(a, b);
    // This is the root of the difference of two squares, not the change in distance: going from
    // 100 to 110 apart gives the root of 2100, about 46. Each pass over the threshold is worth one
    // scale step, however large the change.
    float change = std::sqrt(std::fabs(now - *pinchDistance_));
    // Slow pinches accumulate until they pass the threshold.
    if (change <= PINCH_THRESHOLD) return;
    excuteScale(now > *pinchDistance_ ? currentScale_ + scaleSteep_ : currentScale_ - scaleSteep_);
    Vec2 mid = midpoint(a, b);
    excuteMove(Vec2(mid.x - pinchOffset_.x, mid.y - pinchOffset_.y));
    pinchDistance_ = now;
}

void TouchesScrollView::onTouchesMoved(const std::vector<Touch*>& touches) {
    // Positions are recorded even while touches are disabled, so a pinch finds current ones once
    // they are enabled.
    for (Touch* t : touches)
        if (t) fingerAt_[t->getId()] = t->getLocation();
    if (!touchenabled_ || touches.empty()) return;
    if (touches.size() >= 2 || pinchDistance_) {
        if (!pinchDistance_) return;
        // One moving finger is enough to continue a pinch, as the other's last position is stored.
        // Once either finger has lifted, its entry is gone and the view stays still until all are
        // up.
        auto a = fingerAt_.find(0), b = fingerAt_.find(1);
        if (a == fingerAt_.end() || b == fingerAt_.end()) return;
        pinchMove(a->second, b->second);
        return;
    }
    if (!start_) return;
    Vec2 p = touches[0]->getLocation();
    if (!dragPoint_) {
        // Either axis alone can pass the threshold.
        if (std::fabs(p.x - start_->x) >= DRAG_THRESHOLD || std::fabs(p.y - start_->y) >= DRAG_THRESHOLD) {
            TOUCHES_MOVE_FLAG = true;
            // The drag counts from here and not from start_, so the view does not jump by the
            // threshold distance.
            dragPoint_ = p;
        }
        return;
    }
    excuteMove(getPosition() + (p - *dragPoint_));
    dragPoint_ = p;
}

void TouchesScrollView::onTouchesEnded(const std::vector<Touch*>& touches) {
    for (Touch* t : touches)
        if (t) fingerAt_.erase(t->getId());
    fingers_ -= int(touches.size());
    // While a finger remains, the gesture state stays, so the finger left over from a pinch cannot
    // begin a drag.
    if (fingers_ > 0) return;
    // The count may have dropped below zero if an end came without its beginning.
    fingers_ = 0;
    resetTouchFlags();
    start_.reset();
    dragPoint_.reset();
    pinchDistance_.reset();
    fingerAt_.clear();
}
