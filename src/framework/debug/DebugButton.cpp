// Tap or drag: a timer started at the press decides which one the touch becomes.
#include "src/framework/debug/DebugButton.h"

#include "src/framework/GlobalEnum.h"
#include "src/framework/debug/DebugPanel.h"
#include "src/framework/display.h"

#include <algorithm>

using namespace engine;

// Empty until some button is dragged, then the last clamped touch point. Being static, it outlives
// the button that set it.
std::optional<Vec2> DebugButton::shared_;

DebugButtonPtr DebugButton::create() {
    auto b = std::make_shared<DebugButton>();
    b->loadTexture(IMAGE, widgets::TextureResType::Local);
    b->setName("DebugButton");
    b->setTouchEnabled(true);
    b->setLocalZOrder(BUTTON_ZORDER);
    b->setPosition(sharedPosition());
    NodeExtend::setNodeEventEnabled(b.get(), true);
    // The button stores this listener, so capturing a shared pointer here would make the button
    // own itself and never be freed.
    std::weak_ptr<DebugButton> weak = b;
    b->addTouchEventListener([weak](widgets::Widget*, widgets::TouchEventType type) {
        if (auto self = weak.lock()) self->onTouch(type);
    });
    return b;
}

Vec2 DebugButton::sharedPosition() {
    return shared_.value_or(Vec2(EDGE_MARGIN, UI_VSIZE.h / 2));
}

void DebugButton::resetSharedPosition() {
    shared_.reset();
}

// The press starts a timer, and the release looks at whether it has fired. Let go after 0.2 s and
// dragging_ is still false, so the panel opens; let go after 0.5 s and the release only ends the
// drag.
void DebugButton::onTouch(widgets::TouchEventType type) {
    switch (type) {
    case widgets::TouchEventType::Began: {
        cancelTimer();
        dragging_ = false;
        std::weak_ptr<DebugButton> weak = std::static_pointer_cast<DebugButton>(shared_from_this());
        pressTimer_ = timeout(
            [weak] {
                if (auto self = weak.lock()) {
                    // The timer has run, so its handle is dropped before a later cancelTimer could
                    // pass it on.
                    self->pressTimer_ = 0;
                    self->dragging_ = true;
                }
            },
            DRAG_DELAY);
        break;
    }
    case widgets::TouchEventType::Moved: {
        // Movement before the timer fires is ignored and does not stop the timer.
        if (!dragging_) break;
        Vec2 p = getTouchMovePosition();
        // A finger at x = 10 leaves the button at x = 40.
        p.x = std::clamp(p.x, EDGE_MARGIN, UI_VSIZE.w - EDGE_MARGIN);
        p.y = std::clamp(p.y, EDGE_MARGIN, UI_VSIZE.h - EDGE_MARGIN);
        shared_ = p;
        setPosition(getParent() ? getParent()->convertToNodeSpace(p) : p);
        break;
    }
    case widgets::TouchEventType::Ended:
        cancelTimer();
        if (dragging_) {
            dragging_ = false;
            break;
        }
        // A tap while a panel exists does nothing, which keeps the panel single.
        if (!DebugPanel::current()) {
            if (Scene* scene = display::getRunningScene()) scene->addChild(DebugPanel::create());
        }
        break;
    case widgets::TouchEventType::Canceled:
        cancelTimer();
        dragging_ = false;
        break;
    }
}

void DebugButton::cancelTimer() {
    timestop(pressTimer_);
    pressTimer_ = 0;
}

void DebugButton::onExit() {
    // A press that outlives its scene must not switch a button nobody sees.
    cancelTimer();
    dragging_ = false;
}
