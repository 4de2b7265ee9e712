// The finger body.
#include "src/ui/control/fingerControl.h"

#include "engine/physics/PhysicsBody.h"

using namespace engine;

// Mass and all three masks are set on the circle before the node takes it, so the body never joins
// a node with default masks.
fingerControlPtr fingerControl::create() {
    auto finger = std::make_shared<fingerControl>();
    auto body = PhysicsBody::createCircle(RADIUS);
    body->setMass(MASS);
    body->setCategoryBitmask(CATEGORY);
    body->setContactTestBitmask(CONTACT_TEST);
    body->setCollisionBitmask(COLLISION);
    finger->setPhysicsBody(body);
    return finger;
}
