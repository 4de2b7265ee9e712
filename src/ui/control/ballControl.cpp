// Balls: their body, their picture by type and the swallow animation.
#include "src/ui/control/ballControl.h"

#include "engine/actions/Actions.h"
#include "engine/physics/PhysicsBody.h"
#include "native/SoundManager.h"

using namespace engine;

namespace {
// Builds a ball as a picture plus a circular body, which later calls change separately: a new type
// swaps only the picture, while velocity calls go straight to the body and do nothing without one.
constexpr const char* SWALLOW_SOUND = "res/sound/jin.mp3";
}

std::string ballControl::frameName(int type) {
    return "main_ball_" + std::to_string(type) + ".png";
}

ballControlPtr ballControl::create(int type) {
    auto ball = std::make_shared<ballControl>();
    ball->balltype = type;
    ball->loadTexture(frameName(type), widgets::TextureResType::Plist);
    // The radius is half the width of the frame just loaded, so the texture has to come first: a
    // frame 80 wide gives radius 40.
    auto body = PhysicsBody::createCircle(ball->getContentSize().width / 2);
    body->setCategoryBitmask(CATEGORY);
    body->setContactTestBitmask(CONTACT_TEST);
    body->setCollisionBitmask(COLLISION);
    body->setLinearDamping(LINEAR_DAMPING);
    ball->setPhysicsBody(body);
    return ball;
}

void ballControl::clear(Vec2 target) {
    // A repeated call would otherwise start a second animation and play the sound again.
    if (cleared_) return;
    cleared_ = true;
    if (auto* body = getPhysicsBody()) body->removeFromWorld();
    // Shrinking and moving run side by side for 0.5 seconds; only then does the sequence reach
    // RemoveSelf.
    runAction(
        Sequence::create(Spawn::create(ScaleTo::create(CLEAR_TIME, 0), MoveTo::create(CLEAR_TIME, target)),
                         RemoveSelf::create()));
    native::SoundManager::getInstance()->playEffect(SWALLOW_SOUND);
}

void ballControl::upLevel() {
    updateBallType(balltype + 1);
}

void ballControl::updateBallType(int type) {
    balltype = type;
    loadTexture(frameName(type), widgets::TextureResType::Plist);
}

void ballControl::stop() {
    setVelocity(Vec2(0, 0));
}

void ballControl::setVelocity(Vec2 v) {
    if (auto* body = getPhysicsBody()) body->setVelocity(v);
}

Vec2 ballControl::getVelocity() const {
    auto* body = getPhysicsBody();
    return body ? body->getVelocity() : Vec2(0, 0);
}
