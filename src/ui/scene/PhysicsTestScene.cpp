// The physics sandbox: a static floor, a box at rest and a box shot upwards, in a world without gravity.
#include "src/ui/scene/PhysicsTestScene.h"

#include "engine/physics/PhysicsBody.h"
#include "src/framework/debug/debug.h"
#include "src/framework/display.h"

using namespace engine;

namespace {
// Sets the whole experiment up in the constructor: floor, two boxes, then a listener that sends
// contacts to onContactBegin, which prints a line. After that the physics world does the moving.
constexpr const char* BOX_IMAGE = "res/images/item1.png";

// Uses one mask for both contact tests and collisions, so a box reports exactly the category it is
// set to collide with.
SpritePtr makeBox(Vec2 position, uint32_t category, uint32_t other) {
    SpritePtr box = display::newSprite(BOX_IMAGE);
    box->setPosition(position);
    PhysicsBodyPtr body = PhysicsBody::createBox(box->getContentSize());
    body->setCategoryBitmask(category);
    body->setContactTestBitmask(other);
    body->setCollisionBitmask(other);
    box->setPhysicsBody(body);
    return box;
}
} // namespace

PhysicsTestScene::PhysicsTestScene() : PhysicsSceneExtend("PhysicsTestScene") {
    setName("PhysicsTestScene");
    consolePrint("PhysicsTestScene ctor");
    getPhysicsWorld()->setGravity(Vec2(0, 0));

    NodePtr floor = display::newNode();
    floor->setPhysicsBody(PhysicsBody::createEdgeSegment(Vec2(0, 50), Vec2(960, 50)));
    addChild(floor);

    // The masks mirror each other: this box is 1 and looks for 2, the other is 2 and looks for 1.
    firstBox = makeBox(Vec2(200, 400), 1, 2);
    addChild(firstBox);

    // The centres are 100 apart sideways, so the picture's width decides whether the boxes can
    // touch.
    secondBox = makeBox(Vec2(300, 100), 2, 1);
    auto* rising = secondBox->getPhysicsBody<PhysicsBody>();
    rising->setVelocity(Vec2(0, 300));
    // With gravity off, damping is what slows the climb before any contact.
    rising->setLinearDamping(1);
    addChild(secondBox);

    contactListener_ = EventListenerPhysicsContact::create();
    contactListener_->onContactBegin = [this](PhysicsContact& contact) { return onContactBegin(contact); };
    addContactListener(contactListener_);
}

void PhysicsTestScene::onExit() {
    consolePrint("PhysicsTestScene onExit");
}

bool PhysicsTestScene::onContactBegin(PhysicsContact&) {
    consolePrint("PhysicsTestScene onContactBegin");
    return true;
}
