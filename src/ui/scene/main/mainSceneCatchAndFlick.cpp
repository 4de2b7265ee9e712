// The play scene's catch-and-flick gesture: a touch puts an invisible finger on the field, a ball
// that runs into it is held, and the release flicks the held ball the way the touch was swiped.
#include "src/ui/scene/main/mainScene.h"

#include "native/SoundManager.h"

using namespace engine;

namespace {
constexpr const char* FLICK_SOUND = "res/sound/hua.mp3";
}

void mainScene::onPanelTouch(widgets::Widget* sender, widgets::TouchEventType type) {
    switch (type) {
    case widgets::TouchEventType::Began:
        touchStart = jsonLayout->convertToNodeSpace(sender->getTouchBeganPosition());
        if (!figer) {
            figer = fingerControl::create();
            jsonLayout->addChild(figer, 0);
        }
        figer->setPosition(touchStart);
        break;
    case widgets::TouchEventType::Ended: {
        touchEnd = jsonLayout->convertToNodeSpace(sender->getTouchEndPosition());
        auto ball = select_ball.lock();
        // A held ball that an edge destroyed meanwhile is no longer in the panel.
        if (ball && ball->getParent() && !ball->isCleared()) ballJump(ball);
        releaseFinger();
        break;
    }
    case widgets::TouchEventType::Canceled:
        // The touch is gone for good (focus lost, a view over the field): an invisible finger left
        // behind would stop every ball that runs into it. The held ball is let go unflicked.
        releaseFinger();
        break;
    case widgets::TouchEventType::Moved:
        // The finger stays where the touch began.
        break;
    }
}

void mainScene::releaseFinger() {
    select_ball.reset();
    if (figer) {
        figer->removeFromParent();
        figer.reset();
    }
}

void mainScene::ballJump(const ballControlPtr& ball) {
    if (!ball) return;
    Vec2 v((touchEnd.x - touchStart.x) * FLICK_X, (touchEnd.y - touchStart.y) * FLICK_Y);
    if (v.y > FLICK_MAX_UP) v.y = FLICK_MAX_UP;
    ball->setVelocity(v);
    native::SoundManager::getInstance()->playEffect(FLICK_SOUND);
}

void mainScene::catchBall(const ballControlPtr& ball) {
    ball->stop();
    select_ball = ball;
}
