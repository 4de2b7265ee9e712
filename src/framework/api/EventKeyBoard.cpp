// The engine has no call that ends the app, so ending goes through a termination request that the
// desktop shell answers by leaving its loop cleanly.
#include "src/framework/api/EventKeyBoard.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "native/Cashier.h"
#include "src/framework/mComponent/MUIAlter.h"

#include <algorithm>

namespace {
std::function<void()>& engineEnd() {
    static std::function<void()> end;
    return end;
}

/// The exit alert on screen, so that further key releases do not stack more of them.
std::weak_ptr<MUIAlter>& openExitAlert() {
    static std::weak_ptr<MUIAlter> alert;
    return alert;
}

bool isOnStack(const MUIAlterPtr& alert) {
    if (!alert) return false;
    for (const auto& a : MUIAlter::getStack())
        if (a == alert) return true;
    return false;
}
} // namespace

void EventKeyBoard::setEngineEnd(std::function<void()> end) {
    engineEnd() = std::move(end);
}

void EventKeyBoard::confirmExit() {
    if (isOnStack(openExitAlert().lock())) return;
    AlterInfo info;
    info.title = TITLE;
    info.info = std::string(MESSAGE);
    info.flag = 3;
    info.nottouchclose = true;
    info.callback = [](int result) {
        if (result != FLAG_OK) return;
        native::Cashier::getInstance()->releaseResource();
        if (engineEnd())
            engineEnd()();
        else
            engine::Director::getInstance()->end();
    };
    auto before = MUIAlter::getStack();
    MUIAlter::show(info);
    for (const auto& a : MUIAlter::getStack())
        if (std::find(before.begin(), before.end(), a) == before.end()) openExitAlert() = a;
}

engine::Node* EventKeyBoard::extend(engine::Node* object) {
    if (!object) return object;
    auto listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [](engine::KeyCode) {
        native::Cashier::getInstance()->exit([] { confirmExit(); });
    };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                                 object);
    return object;
}
