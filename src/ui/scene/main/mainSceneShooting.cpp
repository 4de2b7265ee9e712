// The play scene's shooting: the shooting timer, firing a ball, drawing its type, and the touch
// handling with the finger and the flick.
#include "src/ui/scene/main/mainScene.h"

#include "native/SoundManager.h"
#include "src/command/command.h"

#include <cmath>

using namespace engine;

namespace {
constexpr const char* FLICK_SOUND = "res/sound/hua.mp3";
}

int mainScene::ballTypeForDraw(int r) {
    int total = 0;
    for (size_t i = 0; i < BALL_DATAS.size(); ++i) {
        total += BALL_DATAS[i].chance;
        if (total >= r) return int(i + 1);
    }
    return int(BALL_DATAS.size());
}

int mainScene::getBallType() {
    return ballTypeForDraw(Command->random(100));
}

void mainScene::shootTick() {
    if (isPause) return;
    ++shootCounter;
    // frietime is a multiple of 0.1 s; rounding keeps 0.6 x 10 from landing just above 6.
    if (shootCounter >= std::lround(frietime * 10)) {
        shootCounter = 0;
        shootBall();
    }
}

void mainScene::shootBall() {
    const cannonControlPtr& cannon = cannonTable[size_t(Command->random(int(cannonTable.size())) - 1)];
    if (!cannon) return;
    auto ball = ballControl::create(getBallType());
    jsonLayout->addChild(ball, 1);
    ball->setPosition(cannon->getPositionX(), cannon->getPositionY() + MUZZLE_RISE);
    ball->setVelocity(Vec2(cannon->getRotation() * SHOT_SIDEWAYS, SHOT_SPEED));
    ballControls.push_back(ball);
    cannon->frie();
}

void mainScene::onPanelTouch(ui::Widget* sender, ui::TouchEventType type) {
    switch (type) {
    case ui::TouchEventType::Began:
        touchStart = jsonLayout->convertToNodeSpace(sender->getTouchBeganPosition());
        if (!figer) {
            figer = fingerControl::create();
            jsonLayout->addChild(figer, 0);
        }
        figer->setPosition(touchStart);
        break;
    case ui::TouchEventType::Ended: {
        touchEnd = jsonLayout->convertToNodeSpace(sender->getTouchEndPosition());
        auto ball = select_ball.lock();
        // A held ball that an edge destroyed meanwhile is no longer in the panel.
        if (ball && ball->getParent() && !ball->isCleared()) ballJump(ball);
        releaseFinger();
        break;
    }
    case ui::TouchEventType::Canceled:
        // The touch is gone for good (focus lost, a view over the field): an invisible finger left
        // behind would stop every ball that runs into it. The held ball is let go unflicked.
        releaseFinger();
        break;
    case ui::TouchEventType::Moved:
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
