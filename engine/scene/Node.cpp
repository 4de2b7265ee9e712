// Node: hierarchy changes during traversal are made safe by walking copies of child lists.
#include "engine/scene/Node.h"

#include "engine/base/CallbackGuard.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

namespace {
// One counter serves every parent. Each stamp is a pre-increment, so the first is 1 and no two
// nodes share one, which lets the sort settle equal z orders.
uint64_t g_arrival = 0;
Scheduler& scheduler() {
    return Director::getInstance()->getScheduler();
}
} // namespace

Node::Node() = default;

// Children held elsewhere can outlive this node, so their raw parent_ is cleared here; they get no
// exit or cleanup events. The scheduler is given this node by its address, so its entry has to go
// before that address becomes stale.
Node::~Node() {
    if (physicsBody_) physicsBody_->onDetached(*this);
    for (auto& c : children_)
        c->parent_ = nullptr;
    Director::getInstance()->getScheduler().removeTarget(this);
}

NodePtr Node::create() {
    return std::make_shared<Node>();
}

// The body is told after the position is stored, and on every call, even when the value is
// unchanged.
void Node::setPosition(Vec2 p) {
    position_ = p;
    onTransformChanged();
    if (physicsBody_) physicsBody_->onNodeTransformChanged(*this);
}
void Node::setAnchorPoint(Vec2 p) {
    anchor_ = p;
    onTransformChanged();
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    onTransformChanged();
}
void Node::setContentSize(Size s) {
    size_ = s;
    onTransformChanged();
}
void Node::setScaleX(float s) {
    scaleX_ = s;
    onTransformChanged();
}
void Node::setScaleY(float s) {
    scaleY_ = s;
    onTransformChanged();
}
void Node::setRotation(float d) {
    rotation_ = d;
    onTransformChanged();
    if (physicsBody_) physicsBody_->onNodeTransformChanged(*this);
}

// The rightmost factor acts on a point first. With position (100, 50), scale 2 and an anchor at
// (10, 10) in points, local (20, 10) becomes (10, 0), then (20, 0), then (120, 50), while the
// anchor itself lands exactly on the position. Steps that would change nothing are skipped.
AffineTransform Node::getNodeToParentTransform() const {
    // parent <- translate(position) * rotate * scale * translate(-anchor)
    Vec2 ap = ignoreAnchor_ ? Vec2() : getAnchorPointInPoints();
    AffineTransform m = AffineTransform::translation(position_.x, position_.y);
    if (rotation_ != 0) m = m * AffineTransform::rotationCW(rotation_);
    if (scaleX_ != 1 || scaleY_ != 1) m = m * AffineTransform::scaling(scaleX_, scaleY_);
    if (ap.x != 0 || ap.y != 0) m = m * AffineTransform::translation(-ap.x, -ap.y);
    return m;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform m = getNodeToParentTransform();
    // Each ancestor multiplies from the left, since its transform acts after those below it.
    // Nothing is cached, so the cost grows with depth.
    for (const Node* p = parent_; p; p = p->parent_)
        m = p->getNodeToParentTransform() * m;
    return m;
}

// The box is in the parent's space and covers this node's content size only, not its children.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect(Rect(0, 0, size_.width, size_.height));
}

// The flag of the lower node decides whether it takes its parent's opacity, so the climb stops at
// the first node that does not cascade. Opacity 128 under a parent of 128 gives 128 * 128 / 255 =
// 64; integer division rounds down at each level.
uint8_t Node::getDisplayedOpacity() const {
    int o = opacity_;
    for (const Node* n = this; n->parent_ && n->cascadeOpacity_; n = n->parent_)
        o = o * n->parent_->opacity_ / 255;
    return uint8_t(o);
}

Color3B Node::getDisplayedColor() const {
    int r = color_.r, g = color_.g, b = color_.b;
    for (const Node* n = this; n->parent_ && n->cascadeColor_; n = n->parent_) {
        r = r * n->parent_->color_.r / 255;
        g = g * n->parent_->color_.g / 255;
        b = b * n->parent_->color_.b / 255;
    }
    return Color3B(uint8_t(r), uint8_t(g), uint8_t(b));
}

// Setting the same z order returns early, so the node keeps its place among its equals. Otherwise
// the parent is only marked, and its sort waits until the order is next needed.
void Node::setLocalZOrder(int z) {
    if (z == zOrder_) return;
    zOrder_ = z;
    // A reordered node goes last among its new equals, as if it had just been added.
    arrival_ = ++g_arrival;
    if (parent_) parent_->sortDirty_ = true;
}

void Node::addChild(const NodePtr& child) {
    addChild(child, child ? child->zOrder_ : 0);
}

void Node::addChild(const NodePtr& child, int zOrder) {
    insertChild(child, zOrder);
}

void Node::addChild(const NodePtr& child, int zOrder, int tag) {
    if (!child) return;
    // Set before the insertion, because a running parent fires the child's enter handlers inside
    // insertChild and they may look at the tag.
    child->tag_ = tag;
    insertChild(child, zOrder);
}

void Node::addChild(const NodePtr& child, int zOrder, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    insertChild(child, zOrder);
}

void Node::insertChild(const NodePtr& child, int zOrder) {
    if (!child || child.get() == this) return;
    // The old parent must let go before the new link is made: detachChild ends by clearing
    // parent_, which would wipe a link set earlier.
    if (child->parent_) {
        // Adding a node that already has a parent moves it (without cleaning it up).
        child->removeFromParent(false);
    }
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->arrival_ = ++g_arrival;
    children_.push_back(child);
    sortDirty_ = true;
    // Under a running parent the child gets both events at once; otherwise it waits until the
    // parent itself enters.
    if (running_) {
        child->enter();
        child->enterTransitionDidFinish();
    }
}

// The index must be valid. Exit and cleanup run while parent_ is still set, so handlers can still
// reach the parent and the scene; the link is cut last. Without cleanup, the child's actions and
// timers stay with the scheduler, paused by exit().
void Node::detachChild(size_t index, bool doCleanup) {
    NodePtr child = children_[index]; // keeps it alive through its exit handlers
    if (child->running_) {
        child->exitTransitionDidStart();
        child->exit();
    }
    if (doCleanup) child->cleanup();
    // Handlers may have changed the list: find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    // The drawing-order cache must not keep a removed child alive until the next draw; while it is
    // being walked it holds the child until the walk is over.
    if (walking_ == 0) {
        auto drawn = std::find(sorted_.begin(), sorted_.end(), child);
        if (drawn != sorted_.end()) sorted_.erase(drawn);
    }
    child->parent_ = nullptr;
    sortDirty_ = true;
}

void Node::removeChild(const NodePtr& child, bool cleanup) {
    removeChild(child.get(), cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            // Leaves at once, since detachChild has changed the list this loop runs over.
            return;
        }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (auto c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (auto c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Each removal shrinks children_, so a copy is walked. A child that a handler has already
    // removed is no longer found and is passed over.
    auto copy = children_;
    for (auto& c : copy)
        removeChild(c, cleanup);
}

// If the parent held the last reference, this node is destroyed by the time the call returns.
void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

NodePtr Node::getChildByName(const std::string& name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

NodePtr Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

// Direct children are all checked before any branch is entered, but branches are then searched one
// after another: a match deep under the first child wins over a grandchild under the second.
NodePtr Node::findDescendantByName(const std::string& name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c;
    for (auto& c : children_)
        if (auto f = c->findDescendantByName(name)) return f;
    return nullptr;
}

// Climbs to the root of the tree; the result is null when that root is not a Scene, as in a
// detached subtree.
Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_)
        n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::dispatchNodeEvent(const char* event) {
    if (eventHandler_) {
        EventHandler h = eventHandler_; // the handler may replace itself
        guarded([&] { h(event); });
    }
}

// running_ is set before the handler runs, so children the handler adds are entered by insertChild
// straight away, and the running_ test below keeps them from entering twice. Passing paused_ keeps
// a node paused if it was paused before entering.
void Node::enter() {
    running_ = true;
    scheduler().setTargetPaused(this, paused_);
    if (physicsBody_) physicsBody_->onNodeEnter(*this);
    dispatchNodeEvent(EVENT_ENTER);
    auto copy = children_;
    for (auto& c : copy)
        if (c->parent_ == this && !c->running_) c->enter();
}

void Node::enterTransitionDidFinish() {
    dispatchNodeEvent(EVENT_ENTER_TRANSITION_FINISH);
    auto copy = children_;
    for (auto& c : copy)
        if (c->parent_ == this) c->enterTransitionDidFinish();
}

// Children hear of it before their parent, the reverse of the enter events.
void Node::exitTransitionDidStart() {
    auto copy = children_;
    for (auto& c : copy)
        if (c->parent_ == this) c->exitTransitionDidStart();
    dispatchNodeEvent(EVENT_EXIT_TRANSITION_START);
}

// Work is paused, not removed, so a node that enters again carries on with its actions and timers.
// With running_ already false, children added by exit handlers are not entered.
void Node::exit() {
    scheduler().setTargetPaused(this, true);
    running_ = false;
    auto copy = children_;
    for (auto& c : copy)
        if (c->parent_ == this && c->running_) c->exit();
    if (physicsBody_) physicsBody_->onNodeExit(*this);
    dispatchNodeEvent(EVENT_EXIT);
}

void Node::setPhysicsBody(const std::shared_ptr<NodeAttachment>& body) {
    if (body == physicsBody_) return;
    // The old body goes first so a replacement never shares the world with its predecessor.
    std::shared_ptr<NodeAttachment> old = std::move(physicsBody_);
    if (old) {
        if (running_) old->onNodeExit(*this);
        old->onDetached(*this);
    }
    physicsBody_ = body;
    if (physicsBody_) {
        physicsBody_->onAttached(*this);
        if (running_) physicsBody_->onNodeEnter(*this);
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher().removeEventListenersForTarget(this);
    dispatchNodeEvent(EVENT_CLEANUP);
    auto copy = children_;
    for (auto& c : copy)
        c->cleanup();
}

Action* Node::runAction(const std::shared_ptr<Action>& action) {
    if (!action) return nullptr;
    scheduler().addAction(action, this);
    // An action given to a node outside a running tree waits here; enter() later sets the pause
    // state from paused_. schedule() and scheduleUpdate() follow the same rule.
    if (!running_ || paused_) scheduler().setTargetPaused(this, true);
    return action.get();
}

void Node::stopAction(Action* a) {
    // An action that belongs to another node is left alone.
    if (a && a->getTarget() == this) scheduler().removeAction(a);
}
void Node::stopAllActions() {
    scheduler().removeAllActionsFromTarget(this);
}
void Node::stopActionByTag(int tag) {
    scheduler().removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    scheduler().removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return scheduler().getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return scheduler().getNumberOfRunningActions(this);
}

void Node::schedule(TimerCallback cb, float interval, int repeat, float delay, const std::string& key) {
    scheduler().scheduleForTarget(this, key, std::move(cb), interval, repeat, delay);
    if (!running_ || paused_) scheduler().setTargetPaused(this, true);
}
void Node::unschedule(const std::string& key) {
    scheduler().unscheduleForTarget(this, key);
}
bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduledForTarget(this, key);
}
void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleAllForTarget(this);
}
void Node::scheduleUpdate() {
    scheduler().scheduleUpdateForTarget(this);
    if (!running_ || paused_) scheduler().setTargetPaused(this, true);
}
void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdateForTarget(this);
}

void Node::pause() {
    paused_ = true;
    scheduler().setTargetPaused(this, true);
}

// Outside a running tree only the flag changes, and enter() applies it later. Neither pause() nor
// resume() reaches the children.
void Node::resume() {
    paused_ = false;
    if (running_) scheduler().setTargetPaused(this, false);
}

void Node::sortChildrenIfNeeded() {
    // A list being walked stays as it is until the walk is over.
    if (walking_ > 0 || (!sortDirty_ && sorted_.size() == children_.size())) return;
    sorted_ = children_;
    // Arrival numbers are unique, so the order is total and needs no stable (allocating) sort.
    std::sort(sorted_.begin(), sorted_.end(), [](const NodePtr& a, const NodePtr& b) {
        if (a->zOrder_ != b->zOrder_) return a->zOrder_ < b->zOrder_;
        return a->arrival_ < b->arrival_;
    });
    sortDirty_ = false;
}

// The reference is to the cache itself, so a later sort or removal changes it under the caller;
// during a walk it may lag behind children_.
const std::vector<NodePtr>& Node::getSortedChildren() {
    sortChildrenIfNeeded();
    return sorted_;
}

void Node::visit(DrawContext& ctx) {
    // A hidden node skips its whole subtree, which also gets no new draw order.
    if (!visible_) return;
    AffineTransform world = ctx.parentToWorld * getNodeToParentTransform();
    // Opacity and colour come down through the context, already combined for the levels above, so
    // no node has to climb its parents while drawing.
    uint8_t opacity = cascadeOpacity_ ? uint8_t(int(opacity_) * ctx.parentOpacity / 255) : opacity_;
    Color3B color = color_;
    if (cascadeColor_) {
        color =
            Color3B(uint8_t(color_.r * ctx.parentColor.r / 255), uint8_t(color_.g * ctx.parentColor.g / 255),
                    uint8_t(color_.b * ctx.parentColor.b / 255));
    }
    sortChildrenIfNeeded();
    // Drawing must not change the tree, but if it does, the list being walked stays as it is (and
    // keeps its nodes alive) until the walk is over: no copy of it is made.
    ++walking_;
    DrawContext child{ctx.renderer, world, opacity, color};
    // Both loops share i and a fixed count, so each entry is visited once even if a z order
    // changes meanwhile. With z orders -2, -1, 0 and 3, the first two are drawn behind this node
    // and the others over it.
    const size_t n = sorted_.size();
    size_t i = 0;
    for (; i < n && sorted_[i]->zOrder_ < 0; ++i)
        sorted_[i]->visit(child);
    // Taken between the two groups, so the number follows the painting order; it is taken even
    // when there is no renderer.
    drawOrder_ = Director::getInstance()->nextDrawOrder();
    if (ctx.renderer) draw(*ctx.renderer, world, opacity, color);
    for (; i < n; ++i)
        sorted_[i]->visit(child);
    // walking_ is a count because visits can nest. Only the outermost one refreshes the list,
    // which also releases children removed during the walk.
    if (--walking_ == 0 && sortDirty_) sortChildrenIfNeeded();
}

} // namespace engine
