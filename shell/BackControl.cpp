// A control counts only when a tap at its centre would reach it: a pop-up view's backdrop covers the
// controls below it, so the topmost view's close button wins without knowing the views' classes.
#include "shell/BackControl.h"

#include "engine/widgets/Widget.h"
#include "shell/SceneInspector.h"

#include <functional>

namespace shell {

using engine::Node;
using engine::Vec2;

namespace {
/// The back controls of the game's screens: a pop-up view's close button, the game's pause button
/// (in the pause view its close button resumes), the menus' back button.
constexpr const char* BACK_CONTROLS[] = {"btn_close", "btn_Pause", "btn_back"};
/// The touch id of the key's tap, apart from the mouse (0) and the fingers (1 up).
constexpr int BACK_TAP_TOUCH = -1;

bool takesTouches(Node* n) {
    auto* w = dynamic_cast<engine::widgets::Widget*>(n);
    if (!w || !w->isRunning() || !w->isTouchEnabled() || !w->isEnabled() || !w->isAncestorsVisible())
        return false;
    for (Node* p = w->getParent(); p; p = p->getParent())
        if (auto* pw = dynamic_cast<engine::widgets::Widget*>(p); pw && !pw->isEnabled()) return false;
    return true;
}

/// The widget a touch at this point would go to: the topmost one that takes touches and is hit.
Node* touchTarget(Node* scene, Vec2 p) {
    Node* top = nullptr;
    std::function<void(Node*)> walk = [&](Node* n) {
        const auto& kids = n->getSortedChildren();
        size_t i = 0;
        for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
            walk(kids[i].get());
        if (takesTouches(n)) {
            auto* w = static_cast<engine::widgets::Widget*>(n);
            if (w->hitTest(p) && w->isClippingParentContainsPoint(p)) top = n;
        }
        for (; i < kids.size(); ++i)
            walk(kids[i].get());
    };
    walk(scene);
    return top;
}
} // namespace

Node* findBackControl(Node* scene) {
    if (!scene) return nullptr;
    Node* best = nullptr;
    uint64_t bestOrder = 0;
    for (const char* name : BACK_CONTROLS)
        for (const FoundNode& f : findNodes(scene, name))
            if (f.visible && f.order >= bestOrder && takesTouches(f.node) &&
                touchTarget(scene, centreOf(*f.node)) == f.node) {
                best = f.node;
                bestOrder = f.order;
            }
    return best;
}

bool tapBackControl(Node* scene, engine::EventDispatcher& input) {
    Node* control = findBackControl(scene);
    if (!control) return false;
    Vec2 p = centreOf(*control);
    input.dispatchTouch(engine::TouchPhase::Began, BACK_TAP_TOUCH, p);
    input.dispatchTouch(engine::TouchPhase::Ended, BACK_TAP_TOUCH, p);
    return true;
}

} // namespace shell
