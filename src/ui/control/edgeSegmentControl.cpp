// The edge body.
#include "src/ui/control/edgeSegmentControl.h"

#include "engine/physics/PhysicsBody.h"

using namespace engine;

// Builds an edge that reports balls without bouncing them: its category 0x04 is in their contact
// mask 0x07 but not their collision mask 0x03.
edgeSegmentControlPtr edgeSegmentControl::create(Vec2 a, Vec2 b) {
    auto edge = std::make_shared<edgeSegmentControl>();
    auto body = PhysicsBody::createEdgeSegment(a, b);
    body->setCategoryBitmask(CATEGORY);
    body->setContactTestBitmask(CONTACT_TEST);
    body->setCollisionBitmask(COLLISION);
    edge->setPhysicsBody(body);
    return edge;
}
