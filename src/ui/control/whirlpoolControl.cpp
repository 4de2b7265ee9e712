// Whirlpool image and bodies.
#include "src/ui/control/whirlpoolControl.h"

using namespace engine;

// Assembles the normal whirlpool; the texture must be loaded before normalRadius reads the width:
// 100 wide gives 100 / 2 * 1.25 = 62.5.
whirlpoolControlPtr whirlpoolControl::create() {
    auto pool = std::make_shared<whirlpoolControl>();
    pool->loadTexture(FRAME, widgets::TextureResType::Plist);
    pool->setScale(SCALE);
    pool->setPhysicsBody(createBody(pool->normalRadius()));
    return pool;
}

// Only the radius varies, so every body made here carries the same masks.
PhysicsBodyPtr whirlpoolControl::createBody(float radius) {
    auto body = PhysicsBody::createCircle(radius);
    body->setCategoryBitmask(CATEGORY);
    body->setContactTestBitmask(CONTACT_TEST);
    body->setCollisionBitmask(COLLISION);
    return body;
}
