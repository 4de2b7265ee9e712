// The engine has no call that ends the app, so ending goes through a termination request that the
// desktop shell answers by leaving its loop cleanly.
#include "src/framework/api/EventKeyBoard.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "native/Cashier.h"
#include "src/framework/mComponent/MUIAlter.h"


namespace {
std::function<void()>& engineEnd() {
    static std::function<void()> end;
    return end;
}
} // namespace

void EventKeyBoard::setEngineEnd(std::function<void()> end) {
    engineEnd() = std::move(end);
}

void EventKeyBoard::confirmExit() {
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
    MUIAlter::show(info);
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
