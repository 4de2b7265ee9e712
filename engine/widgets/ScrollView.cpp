// Scroll view: drags move the inner container (half speed past the limits when bouncing); a fling
// keeps it going and slows down; released past a limit it springs back in 0.3 s.
#include "engine/widgets/ScrollView.h"

#include "engine/base/CallbackGuard.h"
#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>

namespace engine::widgets {

namespace {
// Scrolls by moving one inner container inside a clipped view. Its x runs from minX() to 0 and its
// y from minY(), where the content's top shows, to 0, where its bottom shows. The view's own
// touches and those passed on from child widgets both go through handlePress, handleMove and
// handleRelease; a release may start a spring back or a fling. motion_ tells update which of these
// to advance, and update unschedules itself once it is None. Callbacks run in the middle of these
// steps and may change motion_, so update checks it again after them.
constexpr float BOUNCE_BACK_TIME = 0.3f;
// A fling of 1000 points per second drops to the minimum of 15 after about ln(1000 / 15) / 4 =
// 1.05 s.
constexpr float INERTIA_DECAY = 4.f; // per second, exponential
// Applied on top of the normal decay, and just on the axis that is past its limit.
constexpr float INERTIA_OVERSHOOT_DECAY = 30.f;
constexpr float INERTIA_MIN_SPEED = 15.f; // points per second
// Well above INERTIA_MIN_SPEED, so a new fling has speed to lose before update ends it.
constexpr float FLING_MIN_SPEED = 100.f;
constexpr double VELOCITY_WINDOW = 0.1;
constexpr float EPS = 0.01f;
} // namespace

ScrollView::ScrollView() : inner_(Layout::create()) {
    setClippingEnabled(true);
    setTouchEnabled(true);
    // With this anchor the container's position is its bottom-left corner, which all the limit
    // arithmetic relies on.
    inner_->setAnchorPoint(Vec2(0, 0));
    // The view's own addChild forwards to inner_, so the base version is needed to attach the
    // container itself.
    Node::addChild(inner_);
}

ScrollViewPtr ScrollView::create() {
    return std::make_shared<ScrollView>();
}

void ScrollView::setDirection(Direction d) {
    direction_ = d;
}

// A view 300 wide over content 800 wide gives -500. Content that fits gives 0, which leaves no
// room to scroll and keeps the bounds in order for std::clamp.
float ScrollView::minX() const {
    return std::min(0.f, getContentSize().width - inner_->getContentSize().width);
}
float ScrollView::minY() const {
    return std::min(0.f, getContentSize().height - inner_->getContentSize().height);
}

Vec2 ScrollView::clampToLimits(Vec2 p) const {
    return Vec2(std::clamp(p.x, minX(), 0.f), std::clamp(p.y, minY(), 0.f));
}

void ScrollView::setContentSize(Size s) {
    // The old height and gap must be read before Layout::setContentSize replaces the size.
    float oldViewH = getContentSize().height;
    Size inner = inner_->getContentSize();
    float topGap = oldViewH - (inner_->getPositionY() + inner.height);
    Layout::setContentSize(s);
    // The container is never left smaller than the view on either axis.
    Size want(std::max(inner.width, s.width), std::max(inner.height, s.height));
    if (want != inner) inner_->setContentSize(want);
    // The content's top keeps its distance from the view's top.
    Vec2 p(inner_->getPositionX(), s.height - want.height - topGap);
    // Moves the container directly, so a resize sends no ContainerMoved event. Example: content
    // 1000 high at y = -600 in a view of 400 has a top gap of 0; at a view height of 500 it moves
    // to -500, still showing its top.
    if (p != inner_->getPosition()) inner_->setPosition(clampToLimits(p));
}

void ScrollView::setInnerContainerSize(Size s) {
    Size view = getContentSize();
    Size old = inner_->getContentSize();
    Size want(std::max(s.width, view.width), std::max(s.height, view.height));
    if (want == old) return;
    inner_->setContentSize(want);
    Vec2 p = inner_->getPosition();
    // Growing from 1000 to 1200 moves y from -600 to -800, so the extra height appears at the
    // bottom.
    p.y -= want.height - old.height; // the top-left corner stays put
    setInnerContainerPosition(clampToLimits(p));
}

// Does not clamp: bouncing drags and flings pass positions beyond the limits on purpose. An
// unchanged position sends no event.
void ScrollView::setInnerContainerPosition(Vec2 p) {
    if (p == inner_->getPosition()) return;
    inner_->setPosition(p);
    emit(EventType::ContainerMoved);
}

void ScrollView::emit(EventType t) {
    // The copy lets a callback replace callback_ while it is running, and `keep` holds the view
    // alive for the length of the call.
    auto cb = callback_;
    if (!cb) return;
    auto keep = shared_from_this();
    guarded([&] { cb(this, t); });
}

// An axis that did not move reports nothing, so resting at a limit stays silent. Every further
// step at or past the limit reports again.
void ScrollView::emitBoundaries(Vec2 before, Vec2 after) {
    if (after.y != before.y) {
        if (after.y <= minY() + EPS) emit(EventType::ScrollToTop);
        if (after.y >= -EPS) emit(EventType::ScrollToBottom);
    }
    if (after.x != before.x) {
        if (after.x >= -EPS) emit(EventType::ScrollToLeft);
        if (after.x <= minX() + EPS) emit(EventType::ScrollToRight);
    }
}

// --- jumps and automatic scrolling ---

void ScrollView::jumpToTop() {
    jumpToPercentVertical(0);
}
void ScrollView::jumpToBottom() {
    jumpToPercentVertical(100);
}
void ScrollView::jumpToLeft() {
    jumpToPercentHorizontal(0);
}
void ScrollView::jumpToRight() {
    jumpToPercentHorizontal(100);
}

void ScrollView::jumpToPercentVertical(float percent) {
    stopAutoScroll();
    float p = std::clamp(percent, 0.f, 100.f);
    // Percent counts from the top while y counts from the bottom, hence the reversal: with minY()
    // = -600, 25 percent gives -450. Jumps send ContainerMoved but no Scrolling or boundary
    // events.
    setInnerContainerPosition(Vec2(inner_->getPositionX(), minY() * (1 - p / 100)));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    stopAutoScroll();
    float p = std::clamp(percent, 0.f, 100.f);
    setInnerContainerPosition(Vec2(minX() * p / 100, inner_->getPositionY()));
}

void ScrollView::jumpToPercentBothDirection(Vec2 percent) {
    stopAutoScroll();
    float px = std::clamp(percent.x, 0.f, 100.f), py = std::clamp(percent.y, 0.f, 100.f);
    // Both axes go in one move, so listeners get one ContainerMoved and no half-way position.
    setInnerContainerPosition(Vec2(minX() * px / 100, minY() * (1 - py / 100)));
}

void ScrollView::scrollToTop(float time, bool att) {
    scrollToPercentVertical(0, time, att);
}
void ScrollView::scrollToBottom(float time, bool att) {
    scrollToPercentVertical(100, time, att);
}
void ScrollView::scrollToLeft(float time, bool att) {
    scrollToPercentHorizontal(0, time, att);
}
void ScrollView::scrollToRight(float time, bool att) {
    scrollToPercentHorizontal(100, time, att);
}

void ScrollView::scrollToPercentVertical(float percent, float time, bool att) {
    float p = std::clamp(percent, 0.f, 100.f);
    // The other axis aims at its current position, though scrollToPosition pulls it back if it is
    // past a limit.
    scrollToPosition(Vec2(inner_->getPositionX(), minY() * (1 - p / 100)), time, att);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool att) {
    float p = std::clamp(percent, 0.f, 100.f);
    scrollToPosition(Vec2(minX() * p / 100, inner_->getPositionY()), time, att);
}

void ScrollView::scrollToPercentBothDirection(Vec2 percent, float time, bool att) {
    float px = std::clamp(percent.x, 0.f, 100.f), py = std::clamp(percent.y, 0.f, 100.f);
    scrollToPosition(Vec2(minX() * px / 100, minY() * (1 - py / 100)), time, att);
}

void ScrollView::scrollToPosition(Vec2 target, float time, bool att) {
    target = clampToLimits(target);
    // Finishing at once also keeps autoTime_ above zero, since update divides by it.
    // AutoscrollEnded is sent even when the position did not change.
    if (time <= 0) {
        stopAutoScroll();
        Vec2 before = inner_->getPosition();
        setInnerContainerPosition(target);
        emitBoundaries(before, target);
        emit(EventType::AutoscrollEnded);
        return;
    }
    // Replaces any running motion without an AutoscrollEnded for it.
    motion_ = Motion::Auto;
    autoFrom_ = inner_->getPosition();
    autoTo_ = target;
    autoTime_ = time;
    autoElapsed_ = 0;
    autoAttenuated_ = att;
    // Cleared on each start, so callers that begin a spring back must set it after this call.
    autoIsBounce_ = false;
    startMotion();
}

void ScrollView::stopAutoScroll() {
    // Sends no event and leaves update scheduled; the next update finds None and unschedules
    // itself.
    motion_ = Motion::None;
}

void ScrollView::startMotion() {
    scheduleUpdate();
}

void ScrollView::cleanup() {
    motion_ = Motion::None;
    // Forgetting the press makes later moves and releases of the same touch do nothing.
    pressed_ = dragging_ = false;
    Layout::cleanup();
}

void ScrollView::update(float dt) {
    Vec2 before = inner_->getPosition();
    if (motion_ == Motion::Auto) {
        autoElapsed_ += dt;
        float t = std::min(1.f, autoElapsed_ / autoTime_);
        // Cubic ease-out: half the time covers 1 - 0.125 = 87.5 percent of the way.
        float e = autoAttenuated_ ? 1 - (1 - t) * (1 - t) * (1 - t) : t;
        // The last step uses the target itself, so rounding cannot leave the content just short of
        // it.
        Vec2 p = t >= 1 ? autoTo_ : autoFrom_ + (autoTo_ - autoFrom_) * e;
        setInnerContainerPosition(p);
        emit(EventType::Scrolling);
        emitBoundaries(before, p);
        // A callback above may have stopped the scroll, for instance with a jump; then its end is
        // not reported.
        if (t >= 1 && motion_ == Motion::Auto) {
            motion_ = Motion::None;
            emit(EventType::AutoscrollEnded);
        }
    } else if (motion_ == Motion::Inertia) {
        Vec2 p = before + velocity_ * dt;
        Vec2 c = clampToLimits(p);
        velocity_ = velocity_ * std::exp(-INERTIA_DECAY * dt);
        if (!bounce_) {
            // Just the blocked axis stops; a diagonal fling slides on along the other.
            if (c.x != p.x) velocity_.x = 0;
            if (c.y != p.y) velocity_.y = 0;
            p = c;
        } else {
            // Past a limit the fling is braked hard, then springs back.
            if (c.x != p.x) velocity_.x *= std::exp(-INERTIA_OVERSHOOT_DECAY * dt);
            // At 60 frames per second this keeps about 61 percent of the speed per frame.
            if (c.y != p.y) velocity_.y *= std::exp(-INERTIA_OVERSHOOT_DECAY * dt);
        }
        setInnerContainerPosition(p);
        emit(EventType::Scrolling);
        emitBoundaries(before, p);
        if (motion_ == Motion::Inertia && velocity_.length() < INERTIA_MIN_SPEED) {
            motion_ = Motion::None;
            // A fling that dies outside the limits reports AutoscrollEnded after the spring back,
            // not here.
            if (clampToLimits(inner_->getPosition()) != inner_->getPosition()) {
                scrollToPosition(inner_->getPosition(), BOUNCE_BACK_TIME); // clamps: the spring back
                autoIsBounce_ = true;
            } else {
                emit(EventType::AutoscrollEnded);
            }
        }
    }
    // Checked last, so a motion started by a callback or by the spring back keeps update running.
    if (motion_ == Motion::None) unscheduleUpdate();
}

// --- dragging ---

Vec2 ScrollView::localDelta(const Touch& t) const {
    // Both points are converted before subtracting, so the step is in the view's own coordinates,
    // the space in which the container is positioned.
    return convertToNodeSpace(t.getLocation()) - convertToNodeSpace(t.getPreviousLocation());
}

void ScrollView::dragBy(Vec2 d) {
    bool vertical = direction_ == Direction::Vertical || direction_ == Direction::Both;
    bool horizontal = direction_ == Direction::Horizontal || direction_ == Direction::Both;
    if (!vertical) d.y = 0;
    if (!horizontal) d.x = 0;
    Vec2 p = inner_->getPosition();
    Vec2 q;
    if (bounce_) {
        // Past a limit the content follows the finger at half speed.
        if ((p.y < minY() && d.y < 0) || (p.y > 0 && d.y > 0)) d.y *= 0.5f;
        // Only movement further out is halved, judged by the position before the step. With minY()
        // = -600, a step of -30 from -590 reaches -620; the next one reaches -635.
        if ((p.x < minX() && d.x < 0) || (p.x > 0 && d.x > 0)) d.x *= 0.5f;
        q = p + d;
    } else {
        q = clampToLimits(p + d);
    }
    if (q == p) return;
    setInnerContainerPosition(q);
    emit(EventType::Scrolling);
    emitBoundaries(p, q);
}

Vec2 ScrollView::releaseVelocity() const {
    double now = Director::getInstance()->getTotalTime();
    // Each move covers the time since the event before it; only the last tenth of a second counts.
    double prev = pressTime_, start = -1;
    Vec2 sum;
    for (auto& [t, d] : moves_) {
        if (t >= now - VELOCITY_WINDOW) {
            // The first counted move began at the event before it, so the time span starts there.
            if (start < 0) start = prev;
            sum += d;
        }
        prev = t;
    }
    if (start < 0) return {}; // the finger rested before letting go
    // Example: 10-point moves at 0.95, 0.98 and 1.00 s after an event at 0.93, released at 1.00,
    // give 30 / 0.07, about 429 points per second. The floor of one sixtieth keeps moves within a
    // single frame from giving a huge or infinite speed.
    double span = std::max(now - std::max(start, now - VELOCITY_WINDOW), 1.0 / 60.0);
    return sum / float(span);
}

void ScrollView::handlePress(Touch& touch) {
    // Touching moving content catches it where it is.
    stopAutoScroll();
    moves_.clear();
    // Serves as the previous event for the first move in releaseVelocity.
    pressTime_ = Director::getInstance()->getTotalTime();
    pressed_ = true;
    dragging_ = false;
    touchStartLocal_ = convertToNodeSpace(touch.getLocation());
}

void ScrollView::handleMove(Touch& touch) {
    if (!pressed_) return;
    Vec2 d = localDelta(touch);
    if (!dragging_) {
        dragging_ = true;
        // Sent before dragBy, so ScrollingBegan comes ahead of the first Scrolling.
        emit(EventType::ScrollingBegan);
    }
    dragBy(d);
    // Stores the full finger step, without the halving or the direction lock of dragBy;
    // handleRelease drops the locked axis later.
    moves_.emplace_back(Director::getInstance()->getTotalTime(), d);
    while (moves_.size() > 32)
        moves_.pop_front();
}

void ScrollView::handleRelease(Touch& touch) {
    if (!pressed_) return;
    pressed_ = false;
    // Must be read before moves_ is cleared.
    Vec2 v = releaseVelocity();
    moves_.clear();
    if (dragging_) {
        dragging_ = false;
        emit(EventType::ScrollingEnded);
    }
    Vec2 p = inner_->getPosition();
    Vec2 c = clampToLimits(p);
    // Springing back wins over a fling, so the release speed is dropped here.
    if (c != p) {
        if (p.y < minY()) emit(EventType::BounceTop);
        if (p.y > 0) emit(EventType::BounceBottom);
        if (p.x > 0) emit(EventType::BounceLeft);
        if (p.x < minX()) emit(EventType::BounceRight);
        scrollToPosition(c, BOUNCE_BACK_TIME);
        autoIsBounce_ = true;
        return;
    }
    bool vertical = direction_ == Direction::Vertical || direction_ == Direction::Both;
    bool horizontal = direction_ == Direction::Horizontal || direction_ == Direction::Both;
    if (!vertical) v.y = 0;
    if (!horizontal) v.x = 0;
    // Measured after the locked axis is removed: a fast sideways swipe on a vertical view starts
    // no fling.
    if (inertia_ && v.length() > FLING_MIN_SPEED) {
        velocity_ = v;
        motion_ = Motion::Inertia;
        startMotion();
    }
}

bool ScrollView::onTouchBegan(Touch& touch) {
    bool taken = Layout::onTouchBegan(touch);
    // With direction None the touch may still be taken, but pressed_ stays false, so later moves
    // and releases do nothing here.
    if (taken && direction_ != Direction::None) handlePress(touch);
    return taken;
}

void ScrollView::onTouchMoved(Touch& touch) {
    Layout::onTouchMoved(touch);
    handleMove(touch);
}

void ScrollView::onTouchEnded(Touch& touch) {
    Layout::onTouchEnded(touch);
    handleRelease(touch);
}

void ScrollView::onTouchCancelled(Touch& touch) {
    Layout::onTouchCancelled(touch);
    // A cancelled touch ends like a lifted finger, so content past a limit still springs back.
    handleRelease(touch);
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch& touch) {
    // A view that cannot scroll hands its children's touches to the base class.
    if (!isTouchEnabled() || !isEnabled() || direction_ == Direction::None) {
        Layout::interceptTouchEvent(type, sender, touch);
        return;
    }
    switch (type) {
    case TouchEventType::Began:
        handlePress(touch);
        break;
    case TouchEventType::Moved:
        // Once the finger has travelled, the drag is the scroll view's, not the widget's.
        if ((convertToNodeSpace(touch.getLocation()) - touchStartLocal_).length() >
                CHILD_FOCUS_CANCEL_OFFSET ||
            dragging_) {
            // From here the child no longer looks pressed. Just the latest step is applied, not
            // the distance travelled so far, so the content does not jump when the threshold is
            // crossed.
            sender->setHighlighted(false);
            handleMove(touch);
        }
        break;
    case TouchEventType::Ended:
    case TouchEventType::Canceled:
        // Needed even without a drag: the press may have stopped a spring back half-way, and the
        // release starts it again.
        handleRelease(touch);
        break;
    }
}

// --- children ---

void ScrollView::addChild(const NodePtr& child) {
    // Children go into the container so that they move with it.
    inner_->addChild(child);
}
void ScrollView::addChild(const NodePtr& child, int z) {
    inner_->addChild(child, z);
}
void ScrollView::addChild(const NodePtr& child, int z, int tag) {
    inner_->addChild(child, z, tag);
}
void ScrollView::addChild(const NodePtr& child, int z, const std::string& name) {
    inner_->addChild(child, z, name);
}
void ScrollView::removeAllChildren(bool cleanup) {
    // Empties the container but leaves it attached to the view.
    inner_->removeAllChildren(cleanup);
}

} // namespace engine::widgets
