// The wall body.
#include "src/ui/control/wallControl.h"

#include "engine/physics/PhysicsBody.h"

using namespace engine;

// Loads the image before making the body, because the outline takes its size from the loaded
// frame.
wallControlPtr wallControl::create() {
    auto wall = std::make_shared<wallControl>();
    wall->loadTexture(FRAME, widgets::TextureResType::Plist);
    wall->setPhysicsBody(PhysicsBody::createEdgeBox(wall->getContentSize()));
    return wall;
}
