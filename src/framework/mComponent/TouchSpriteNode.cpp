// Click targets: the touch listener, the rectangle test and the polygon ray cast.
#include "src/framework/mComponent/TouchSpriteNode.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "src/framework/mComponent/TouchFlags.h"

#include <algorithm>

using namespace engine;

namespace {
// The target that set TOUCHES_OVERLAP_FLAG. A target removed while it holds a touch hears no end of
// it, so the flag it left is recognised as stale by the next touch instead.
NodeWeak overlapHolder;

void releaseStaleOverlapFlag() {
    auto holder = overlapHolder.lock();
    if (TOUCHES_OVERLAP_FLAG && (!holder || !holder->isRunning())) TOUCHES_OVERLAP_FLAG = false;
}
} // namespace

void TouchSpriteNode::setUp(Node& node) {
    node.setAnchorPoint(Vec2(0, 0));
    touchEnabled_ = true;
    node_ = node.weak_from_this();
    auto& dispatcher = Director::getInstance()->getEventDispatcher();
    if (listener_) dispatcher.removeEventListener(listener_);
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(false);
    // The dispatcher forgets the listener once the node is gone; until then the node's liveness
    // guards `this`.
    NodeWeak weak = node_;
    listener_->onTouchBegan = [this, weak](Touch& touch) {
        if (weak.expired()) return false;
        releaseStaleOverlapFlag();
        if (!touchEnabled_ || TOUCHES_OVERLAP_FLAG || TOUCHES_MOVE_FLAG) return false;
        if (!containsTouchLocation(touch.getLocation())) return false;
        TOUCHES_OVERLAP_FLAG = true;
        overlapHolder = weak;
        touchStart_ = touch.getLocation();
        return true;
    };
    listener_->onTouchEnded = [this, weak](Touch& touch) {
        if (weak.expired()) return;
        TOUCHES_OVERLAP_FLAG = false;
        bool click = touchStart_ && !TOUCHES_MOVE_FLAG && containsTouchLocation(touch.getLocation());
        touchStart_.reset();
        if (click) touchEnded();
    };
    // A cancelled touch is never a click, but it must not leave the other targets locked out.
    listener_->onTouchCancelled = [this, weak](Touch&) {
        if (weak.expired()) return;
        TOUCHES_OVERLAP_FLAG = false;
        touchStart_.reset();
    };
    dispatcher.addEventListenerWithSceneGraphPriority(listener_, &node);
}

void TouchSpriteNode::setPolygon(std::optional<std::vector<Vec2>> points) {
    points_ = std::move(points);
}

bool TouchSpriteNode::containsTouchLocation(Vec2 world) const {
    auto node = node_.lock();
    if (!node) return false;
    Vec2 p = node->convertToNodeSpace(world);
    Size s = node->getContentSize();
    bool inRect = p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
    if (inRect && points_) return polygonHitePointTest_(p);
    return inRect;
}

bool TouchSpriteNode::polygonHitePointTest_(Vec2 point) const {
    if (!points_ || points_->empty()) return false;
    const auto& pts = *points_;
    int count = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        if (a.y == b.y) continue;
        // Each edge covers [lower end, upper end), so a shared vertex is counted once.
        if (point.y < std::min(a.y, b.y) || point.y >= std::max(a.y, b.y)) continue;
        float x = (point.y - a.y) * (b.x - a.x) / (b.y - a.y) + a.x;
        if (x > point.x) ++count;
    }
    return count % 2 == 1;
}
