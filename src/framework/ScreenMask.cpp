// The scene owns the mask; this module only keeps a weak hold, dropped when the mask leaves.
#include "src/framework/ScreenMask.h"

#include "src/framework/display.h"
#include "src/framework/nodes/NodeExtend.h"

// Keeps at most one mask over the running scene: show removes the old one, builds a new one and
// leaves a weak pointer to it. Without a running scene the old mask is still removed and null
// comes back.
engine::widgets::LayoutPtr ScreenMask::show(int opacity, int order) {
    hide();
    engine::Scene* scene = display::getRunningScene();
    if (!scene) return nullptr;
    auto mask = display::newMask(engine::Size(UI_VSIZE.w, UI_VSIZE.h), opacity);
    engine::widgets::Layout* raw = mask.get();
    NodeExtend::setNodeEventEnabled(raw, true, [raw](const std::string& event) {
        if (event != engine::Node::EVENT_EXIT) return;
        // A later mask may already be recorded, so only the recorded one clears the hold.
        if (mask_.lock().get() == raw) mask_.reset();
    });
    mask->setLocalZOrder(order);
    scene->addChild(mask, order);
    mask_ = mask;
    return mask;
}

void ScreenMask::hide() {
    auto mask = mask_.lock();
    mask_.reset();
    if (mask) mask->removeFromParent(true);
}

engine::widgets::LayoutPtr ScreenMask::current() {
    return mask_.lock();
}
