// Widget touch handling: one one-by-one listener per touch-enabled widget while it is on the stage.
#include "engine/widgets/Widget.h"

#include "engine/base/CallbackGuard.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"

#include <cmath>

namespace engine::widgets {

// Turns dispatched touches into a pressed look, listener callbacks and phases passed up to the
// containers above. A widget holds a one-by-one listener only while it is both touch-enabled and
// running, and that listener's callbacks lead into the onTouch handlers. touching_ marks a held
// touch that can still click, while highlighted_ follows whether it is inside; a release clicks
// only if both still hold. Disabling or hiding the widget clears touching_, after which later
// phases can still climb to containers but no longer reach this widget's own callbacks.
const char* widgetKindName(WidgetKind k) {
    switch (k) {
    case WidgetKind::Widget:
        return "Widget";
    case WidgetKind::Layout:
        return "Layout";
    case WidgetKind::ImageView:
        return "ImageView";
    case WidgetKind::Button:
        return "Button";
    case WidgetKind::CheckBox:
        return "CheckBox";
    case WidgetKind::TextField:
        return "TextField";
    case WidgetKind::LoadingBar:
        return "LoadingBar";
    case WidgetKind::Text:
        return "Text";
    case WidgetKind::TextAtlas:
        return "TextAtlas";
    case WidgetKind::ScrollView:
        return "ScrollView";
    case WidgetKind::ListView:
        return "ListView";
    case WidgetKind::PageView:
        return "PageView";
    }
    return "Widget";
}

Widget::Widget() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Widget::~Widget() = default;

WidgetPtr Widget::create() {
    return std::make_shared<Widget>();
}

void Widget::setTouchEnabled(bool on) {
    if (on == touchEnabled_) return;
    touchEnabled_ = on;
    updateListener();
}

// The flag is kept apart from the listener because updateListener() builds a new listener each
// time and copies the flag into it; a live one is updated at once.
void Widget::setSwallowTouches(bool s) {
    swallow_ = s;
    if (listener_) listener_->setSwallowTouches(s);
}

// The held touch is dropped before the bright state changes, so the disabled look is not mixed
// with a pressed one. Enabling again does not revive that touch, and either call overwrites a
// bright state set by hand.
void Widget::setEnabled(bool e) {
    enabled_ = e;
    if (!e) abandonTouch();
    setBright(e);
}

void Widget::setVisible(bool v) {
    Node::setVisible(v);
    if (!v) abandonTouch();
}

// Does nothing without a held touch, so a highlight set by hand survives hiding or disabling.
void Widget::abandonTouch() {
    // The touch in progress can no longer click: drop its pressed look now, because its end either
    // never arrives (listener gone) or is ignored.
    if (!touching_) return;
    touching_ = false;
    setHighlighted(false);
}

void Widget::setBright(bool b) {
    if (b == bright_) return;
    bright_ = b;
    onPressStateChanged();
}

void Widget::setHighlighted(bool h) {
    if (h == highlighted_) return;
    highlighted_ = h;
    onPressStateChanged();
}

int Widget::lookState() const {
    // Not being bright wins over the highlight: a dimmed, highlighted widget gives 2, not 1.
    return !bright_ ? 2 : highlighted_ ? 1 : 0;
}

void Widget::enter() {
    // The base class goes first because updateListener() decides by isRunning(); exit() keeps the
    // same order.
    Node::enter();
    updateListener();
}

void Widget::exit() {
    Node::exit();
    updateListener();
}

// Compares what is wanted with listenerAdded_, so repeated calls change nothing, and enabling
// touches may come before or after entering the stage.
void Widget::updateListener() {
    auto& d = Director::getInstance()->getEventDispatcher();
    bool want = touchEnabled_ && isRunning();
    if (want && !listenerAdded_) {
        // A fresh listener each time: the dispatcher may still hold the old one, marked removed.
        listener_ = EventListenerTouchOneByOne::create();
        listener_->setSwallowTouches(swallow_);
        // The widget owns the listener, so a strong pointer in its callbacks would form a cycle
        // and keep both alive. Each callback locks the weak one instead, and an expired widget
        // refuses the touch.
        std::weak_ptr<Node> weak = weak_from_this();
        auto self = [weak]() { return std::static_pointer_cast<Widget>(weak.lock()); };
        listener_->onTouchBegan = [self](Touch& t) {
            auto w = self();
            return w && w->onTouchBegan(t);
        };
        listener_->onTouchMoved = [self](Touch& t) {
            if (auto w = self()) w->onTouchMoved(t);
        };
        listener_->onTouchEnded = [self](Touch& t) {
            if (auto w = self()) w->onTouchEnded(t);
        };
        listener_->onTouchCancelled = [self](Touch& t) {
            if (auto w = self()) w->onTouchCancelled(t);
        };
        d.addEventListenerWithSceneGraphPriority(listener_, this);
        listenerAdded_ = true;
    } else if (!want && listenerAdded_) {
        d.removeEventListener(listener_);
        listener_.reset();
        listenerAdded_ = false;
        abandonTouch(); // the touch's further phases went with the listener
    }
}

bool Widget::hitTest(Vec2 world) const {
    AffineTransform m = getNodeToWorldTransform();
    // The determinant is the area scale: 0.5 on both axes gives 0.25 and passes, while 0 on either
    // axis gives 0, which has no inverse.
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-9f) return false; // scaled to nothing
    // In node space the rectangle runs from 0 to the content size whatever the anchor or rotation.
    // Edges count as inside: at width 100, x = 100 hits and 100.5 misses.
    Vec2 p = m.inverse().apply(world);
    Size s = getContentSize();
    return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

bool Widget::isClippingParentContainsPoint(Vec2 world) const {
    for (Node* p = getParent(); p; p = p->getParent())
        if (auto* w = dynamic_cast<Widget*>(p); w && w->clipsChildren() && !w->hitTest(world)) return false;
    return true;
}

bool Widget::isAncestorsVisible() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

Widget* Widget::getWidgetParent() const {
    for (Node* p = getParent(); p; p = p->getParent())
        if (auto* w = dynamic_cast<Widget*>(p)) return w;
    return nullptr;
}

WidgetPtr Widget::getWidgetByName(const std::string& name) const {
    // A child is tested before its subtree, and its subtree before the next sibling. A child with
    // the right name that is no widget does not end the search.
    for (const auto& c : getChildren()) {
        if (c->getName() == name)
            if (auto w = std::dynamic_pointer_cast<Widget>(c)) return w;
        if (auto* cw = dynamic_cast<Widget*>(c.get())) {
            if (auto w = cw->getWidgetByName(name)) return w;
        } else if (auto n = c->findDescendantByName(name)) {
            if (auto w = std::dynamic_pointer_cast<Widget>(n)) return w;
        }
    }
    return nullptr;
}

bool Widget::onTouchBegan(Touch& touch) {
    // Callbacks below may drop the last outside reference to this widget; this one keeps it alive
    // until the handler returns.
    auto keep = shared_from_this();
    Vec2 p = touch.getLocation();
    bool ancestorsEnabled = true;
    for (Widget* w = getWidgetParent(); w; w = w->getWidgetParent())
        if (!w->isEnabled()) ancestorsEnabled = false;
    // Nothing is stored until every check passes, so a refused touch leaves the earlier positions
    // and look as they were.
    if (!isRunning() || !touchEnabled_ || !enabled_ || !ancestorsEnabled || !isAncestorsVisible() ||
        !hitTest(p) || !isClippingParentContainsPoint(p))
        return false;
    touchBegan_ = p;
    touching_ = true;
    setHighlighted(true);
    if (propagate_) propagateTouchEvent(TouchEventType::Began, this, touch);
    pushDownEvent();
    return true;
}

void Widget::onTouchMoved(Touch& touch) {
    auto keep = shared_from_this();
    touchMoved_ = touch.getLocation();
    if (!touching_) { // abandoned: containers above still follow the drag
        if (propagate_) propagateTouchEvent(TouchEventType::Moved, this, touch);
        return;
    }
    // Sliding out clears the pressed look and sliding back in restores it, so leaving the widget
    // for a while does not lose the click.
    setHighlighted(hitTest(touchMoved_) && isClippingParentContainsPoint(touchMoved_));
    // Containers hear of the move after the highlight is set, so one that clears it to take over
    // the drag has its change stand until the next move.
    if (propagate_) propagateTouchEvent(TouchEventType::Moved, this, touch);
    moveEvent();
}

void Widget::onTouchEnded(Touch& touch) {
    auto keep = shared_from_this();
    touchEnded_ = touch.getLocation();
    // Passed up before anything is decided: a container may still clear the highlight or disable
    // the widget, and it learns of the end even when the touch was abandoned.
    if (propagate_) propagateTouchEvent(TouchEventType::Ended, this, touch);
    if (!touching_) return; // disabled or hidden during the touch: no click
    // Released inside, and not taken over by a scrolling container meanwhile.
    bool inside = highlighted_ && hitTest(touchEnded_) && isClippingParentContainsPoint(touchEnded_);
    // Cleared before the callbacks run, so one that hides or disables the widget finds no touch
    // left to abandon.
    touching_ = false;
    setHighlighted(false);
    if (inside)
        releaseUpEvent();
    else
        cancelUpEvent();
}

void Widget::onTouchCancelled(Touch& touch) {
    auto keep = shared_from_this();
    if (propagate_) propagateTouchEvent(TouchEventType::Canceled, this, touch);
    if (!touching_) return;
    touching_ = false;
    setHighlighted(false);
    cancelUpEvent();
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch& touch) {
    // Forwards the original sender, not this widget. The phase climbs until an override keeps it
    // or a widget with propagation off stops it.
    if (propagate_) propagateTouchEvent(type, sender, touch);
}

void Widget::propagateTouchEvent(TouchEventType type, Widget* sender, Touch& touch) {
    if (Widget* p = getWidgetParent()) p->interceptTouchEvent(type, sender, touch);
}

void Widget::pushDownEvent() {
    auto touch = touchCallback_;
    if (touch) guarded([&] { touch(this, TouchEventType::Began); });
}

void Widget::moveEvent() {
    auto touch = touchCallback_;
    if (touch) guarded([&] { touch(this, TouchEventType::Moved); });
}

void Widget::releaseUpEvent() {
    // Copies: a callback may replace the listeners (or drop the last reference to them).
    auto touch = touchCallback_;
    // Taken before the touch callback runs, so a click listener replaced in there first hears the
    // next click.
    auto click = clickCallback_;
    if (touch) guarded([&] { touch(this, TouchEventType::Ended); });
    if (click) guarded([&] { click(this); });
}

void Widget::cancelUpEvent() {
    auto touch = touchCallback_;
    if (touch) guarded([&] { touch(this, TouchEventType::Canceled); });
}

} // namespace engine::widgets
