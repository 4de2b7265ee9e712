// The loading layer's delayed build, turning light and time-outs.
#include "src/framework/mComponent/MUILoading.h"

#include "engine/core/Director.h"
#include "engine/widgets/Text.h"
#include "native/Cashier.h"
#include "native/PortServerInstance.h"
#include "src/framework/GameServices.h"
#include "src/framework/GlobalEnum.h"
#include "src/framework/display.h"
#include "src/framework/mComponent/ScrollScreenMsg.h"

#include <cmath>

using namespace engine;

namespace {

// Keeps one waiting layer on the running scene and takes it down on request or after a time-out.
// The weak pointer held here is the shared state: show sets it, current reads it, and hide and
// onExit clear it. The scene owns the layer, so a layer destroyed with its scene needs no clearing
// for current to return null. show either builds the content at once or schedules build, and build
// starts the time-out that ends in hide.
std::weak_ptr<MUILoading>& onScreen() {
    static std::weak_ptr<MUILoading> l;
    return l;
}

} // namespace

void loadLoadingAtlas() {
    auto& frames = display::getFrameCache();
    if (!frames.isSpriteFramesWithFileLoaded(LOADING_ATLAS)) frames.addSpriteFramesWithFile(LOADING_ATLAS);
}

MUILoadingPtr MUILoading::current() {
    auto l = onScreen().lock();
    return l && l->getParent() ? l : nullptr;
}

void MUILoading::show(const std::optional<std::string>& info, bool normal, bool isdelay) {
    // A layer without a parent does not count as shown, so one that has been detached does not
    // block a new one.
    if (current()) return;
    Scene* scene = display::getRunningScene();
    if (!scene) return;
    loadLoadingAtlas();
    auto l = std::make_shared<MUILoading>();
    l->setContentSize(Size(UI_VSIZE.w, UI_VSIZE.h));
    l->setTouchEnabled(true);
    NodeExtend::setNodeEventEnabled(l.get(), true);
    if (isdelay) {
        // The scheduled callback holds the layer weakly, so a pending build neither keeps a
        // removed layer alive nor touches a destroyed one.
        std::weak_ptr<MUILoading> weak = l;
        l->handler = Director::getInstance()->getScheduler().scheduleOnce(
            [weak, info, normal](float) {
                if (auto self = weak.lock()) {
                    // The one-shot has fired, so its handle is cleared and onExit will not
                    // unschedule it.
                    self->handler = 0;
                    self->build(info, normal);
                }
            },
            DELAY);
    } else {
        l->build(info, normal);
    }
    onScreen() = l;
    scene->addChild(l, TOP_ORDER + 200);
}

void MUILoading::build(const std::optional<std::string>& info, bool normal) {
    built_ = true;
    setBackGroundColorEnabled(true);
    setBackGroundColor(display::COLOR_BLACK);
    setBackGroundColorOpacity(200);
    const Vec2 centre(UI_VSIZE.w / 2, UI_VSIZE.h / 2);
    if (!info) {
        auto bg = display::newImage("public_loading_background.png");
        bg->setPosition(centre);
        addChild(bg);
        auto light = display::newImage("public_loading_light.png");
        light->setPosition(centre);
        addChild(light);
        // The raw pointer is enough because the action runs on the image itself. Taking the
        // remainder first keeps the angle bounded: 315 becomes 360, and the next step gives 0 + 45
        // = 45.
        Node* spin = light.get();
        // Steps of an eighth of a turn, one turn per 1.6 s; the action ends with the image.
        NodeExtend::schedule(
            spin, [spin] { spin->setRotation(std::fmod(spin->getRotation(), 360.0f) + 45); }, 0.2f);
    } else {
        auto panel = display::newImage("public_loading_panel.png");
        panel->setPosition(centre);
        addChild(panel);
        auto text = widgets::Text::create(*info, DEFAULT_FONT, 30);
        text->setPosition(centre);
        addChild(text);
    }
    // The time-out starts here and not in show, so a delayed layer gives up 0.5 s later, at 18.5 s
    // or 60.5 s after show.
    if (normal) {
        NodeExtend::performWithDelay(
            this,
            [] {
                hide();
                ScrollScreenMsg::show(display::loadLanguage(2368));
            },
            PAYMENT_TIMEOUT);
    } else {
        NodeExtend::performWithDelay(
            this,
            [] {
                hide();
                native::Cashier::getInstance()->logout();
                native::PortServerInstance::getInstance()->closeSocket();
                GameServices::getInstance()->connectionNotice(TIMEOUT_NOTICE);
            },
            TIMEOUT);
    }
}

void MUILoading::hide() {
    // The locked pointer keeps the layer alive until the block ends, even when the scene held the
    // last other reference.
    if (auto l = onScreen().lock()) {
        if (l->getParent()) l->removeFromParent(true);
        onScreen().reset();
    }
}

void MUILoading::onExit() {
    if (handler) {
        Director::getInstance()->getScheduler().unschedule(handler);
        handler = 0;
    }
    stopAllActions();
    // The pointer is cleared only if it still names this layer, so a late exit cannot wipe out a
    // newer layer's entry.
    if (onScreen().lock().get() == this) onScreen().reset();
}
