// Windows fade in and out as timed actions on themselves, so a window that goes early takes its
// pending steps with it.
#include "src/framework/BaseWindow.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "src/framework/GameServices.h"
#include "src/framework/ScreenMask.h"
#include "src/framework/WindowManager.h"
#include "src/framework/debug/debug.h"
#include "src/framework/display.h"

using namespace engine;

namespace {
/// Where the screen mask sits while a window fades out.
constexpr int QUIT_MASK_ORDER = 800;

/// Hides or shows the window below the top one, or the scene's UI layer when there is none.
void setBelowVisible(const std::shared_ptr<BaseWindow>& below, bool visible) {
    if (below)
        below->setVisible(visible);
    else
        setSceneUiLayerVisible(visible);
}
} // namespace

BaseWindow::BaseWindow() {
    setTouchEnabled(true);
    setSwallowTouches(true);
    setOpacity(0);
    setContentSize(Size(0, 0));
    setPosition(UI_VSIZE.w / 2, UI_VSIZE.h / 2);
    __mask = display::newMask(Size(UI_VSIZE.w, UI_VSIZE.h), 100);
    __mask->setPosition(-UI_VSIZE.w / 2, -UI_VSIZE.h / 2);
    addChild(__mask, 0, "__mask");
    NodeExtend::setNodeEventEnabled(this, true);
}

widgets::WidgetPtr BaseWindow::addJson(const std::string& jsonname) {
    widgets::WidgetPtr panel = GameServices::getInstance()->createPanel(jsonname);
    if (!panel) return nullptr;
    Size s = panel->getContentSize();
    panel->setAnchorPoint(Vec2(0, 0));
    panel->setPosition(-s.width / 2, -s.height / 2);
    addChild(panel);
    return panel;
}

void BaseWindow::showBackground() {
    auto bg = display::newImage(BACKGROUND, display::LOCAL_PATH);
    addChild(bg, -1);
}

void BaseWindow::refreshview(const std::vector<Value>&) {}
void BaseWindow::initview() {}
void BaseWindow::exitClickListener() {}

void BaseWindow::onCleanup() {
    removeAllEvent();
}

void BaseWindow::executEnter() {
    runAction(Sequence::create(FadeIn::create(FADE_TIME), CallFunc::create([this] {
                                   initview();
                                   if (!upvisible) setBelowVisible(WindowManager::getScendWindow(), false);
                               })));
}

void BaseWindow::executQuit() {
    exitClickListener();
    WindowManager::pop();
    if (!upvisible) setBelowVisible(WindowManager::getRunningWindow(), true);
    ScreenMask::show(0, QUIT_MASK_ORDER);
    runAction(Sequence::create(FadeOut::create(FADE_TIME), CallFunc::create([] { ScreenMask::hide(); }),
                               RemoveSelf::create(true)));
    order -= 1;
    if (DEBUG_MEM) consolePrint(Director::getInstance()->getTextureCache().getCachedTextureInfo());
}
