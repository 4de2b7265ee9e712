// The play scene's shooting: the shooting timer, firing a ball and drawing its type.
#include "src/ui/scene/main/mainScene.h"

#include "src/command/command.h"

using namespace engine;

int mainScene::getBallType() {
    return PlayState::ballTypeForDraw(Command->random(100));
}

void mainScene::shootTick() {
    if (state.isPause) return;
    if (state.shootTick()) shootBall();
}

void mainScene::shootBall() {
    // The draw counts from 1, so one is subtracted to index the table: with four cannons, 1 to 4
    // become 0 to 3. An empty place skips this shot without another draw.
    const cannonControlPtr& cannon = cannonTable[size_t(Command->random(int(cannonTable.size())) - 1)];
    if (!cannon) return;
    auto ball = ballControl::create(getBallType());
    jsonLayout->addChild(ball, 1);
    ball->setPosition(cannon->getPositionX(), cannon->getPositionY() + MUZZLE_RISE);
    ball->setVelocity(Vec2(cannon->getRotation() * SHOT_SIDEWAYS, SHOT_SPEED));
    // The list holds weak references; the panel keeps the ball alive.
    ballControls.push_back(ball);
    cannon->frie();
}
