// A developer's sandbox for the physics world and its contact reports: a floor and two boxes, one of
// them rising into the other's column.
#pragma once

#include "engine/physics/PhysicsContact.h"
#include "engine/scene/Sprite.h"
#include "src/framework/nodes/SceneExtend.h"

/// Reached only by entering it by name; no screen of the game leads here.
class PhysicsTestScene : public PhysicsSceneExtend {
  public:
    /// Builds the floor and the two boxes in a weightless world and listens for their contacts.
    PhysicsTestScene();
    /// Says so on the console.
    void onExit() override;

    /// The box that waits at rest (category 1).
    engine::SpritePtr firstBox;
    /// The box that rises from below, slowed by its damping (category 2).
    engine::SpritePtr secondBox;

  private:
    /// Reports a contact on the console and lets the pair collide.
    bool onContactBegin(engine::PhysicsContact& contact);

    engine::EventListenerPhysicsContactPtr contactListener_;
};
