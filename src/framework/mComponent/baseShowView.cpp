// The pop-up view base.
#include "src/framework/mComponent/baseShowView.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "src/framework/GameServices.h"
#include "src/framework/GlobalEnum.h"
#include "src/framework/debug/debug.h"
#include "src/framework/display.h"
#include "src/framework/studio/UILayerExtend.h"

using namespace engine;

namespace {
constexpr int BACKDROP_Z = 550;
// 200 out of 255 is about 78 percent opaque, so the scene still shows faintly through the black.
constexpr uint8_t BACKDROP_OPACITY = 200;
} // namespace

void baseShowView::show(bool isTouchClose) {
    Scene* scene = display::getRunningScene();
    if (!scene) return;
    // Shown already: a second backdrop would replace basepanel and stay behind, eating every touch.
    if (basepanel && basepanel->isRunning() && !closing_) return;
    // A view shown again while closing gets a new backdrop; the old one stays a child of the scene
    // until its own shrink sequence removes it.
    closing_ = false;
    basepanel = display::newLayout();
    // Scaling works around the anchor point, so a centred anchor makes the backdrop grow and
    // shrink about the middle of the screen.
    basepanel->setAnchorPoint(Vec2(0.5f, 0.5f));
    basepanel->setContentSize(Size(UI_VSIZE.w, UI_VSIZE.h));
    basepanel->setPosition(Vec2(UI_VSIZE.w / 2, UI_VSIZE.h / 2));
    basepanel->setLocalZOrder(BACKDROP_Z);
    basepanel->setBackGroundColor(Color3B{0, 0, 0});
    basepanel->setBackGroundColorEnabled(true);
    basepanel->setBackGroundColorOpacity(BACKDROP_OPACITY);
    scene->addChild(basepanel);
    // In debug mode the log says when a view has opened and closed, so a tool driving a real window
    // can wait for exactly that.
    std::string name = className();
    basepanel->runAction(Sequence::create(ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 1.0f),
                                          CallFunc::create([name] { mlog(name + " shown"); })));
    basepanel->setEnabled(true);
    basepanel->setTouchEnabled(true);
    if (isTouchClose) {
        // The view owns the backdrop and the backdrop owns this listener, so a shared pointer here
        // would form a cycle that keeps both alive.
        std::weak_ptr<baseShowView> self = weak_from_this();
        basepanel->addTouchEventListener([self](widgets::Widget*, widgets::TouchEventType type) {
            if (type != widgets::TouchEventType::Ended) return;
            if (auto view = self.lock()) {
                view->close();
                // close() leaves onExit to its caller. It runs here at once, while the backdrop is
                // still shrinking.
                view->onExit();
            }
        });
    }
    // Comes last because addPanel needs basepanel. It runs on each showing, so an override builds
    // its content anew on the fresh backdrop.
    init();
}

// basepanel keeps pointing at the backdrop after its removal, and closing_ stays true until the
// next show().
void baseShowView::close() {
    if (!basepanel) return;
    closing_ = true;
    std::string name = className();
    // Said before the removal, which stops this sequence with the backdrop's other actions.
    basepanel->runAction(Sequence::create(ScaleTo::create(0.1f, 0.0f),
                                          CallFunc::create([name] { mlog(name + " closed"); }),
                                          RemoveSelf::create(true)));
}

void baseShowView::init() {
    consolePrint("baseShowView init");
}

void baseShowView::onExit() {
    consolePrint("baseShowView onExit");
}

widgets::WidgetPtr baseShowView::addPanel(const std::string& panelName) {
    if (!basepanel) return nullptr;
    widgets::WidgetPtr panel = GameServices::getInstance()->createPanel(panelName);
    if (!panel) return nullptr;
    basepanel->addChild(panel);
    Size s = panel->getContentSize();
    // Half the free space goes on each side: a panel 400 wide in a width of 1000 gets x = 300,
    // which centres it if its anchor is the bottom-left corner.
    panel->setPosition(Vec2((UI_VSIZE.w - s.width) / 2, (UI_VSIZE.h - s.height) / 2));
    return panel;
}

widgets::WidgetPtr baseShowView::onTouchEnded(Node* root, const std::string& name, std::function<void()> fn) {
    widgets::WidgetPtr w = UILayerExtend::getChild(root, name);
    if (!w) return nullptr;
    std::weak_ptr<baseShowView> self = weak_from_this();
    w->addTouchEventListener([self, fn = std::move(fn)](widgets::Widget*, widgets::TouchEventType type) {
        if (type != widgets::TouchEventType::Ended) return;
        // keep holds the view until fn returns, even if fn drops the last other owner.
        if (auto keep = self.lock()) fn();
    });
    return w;
}
