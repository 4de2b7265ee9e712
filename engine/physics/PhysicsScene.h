// A scene that carries a physics world and steps it every frame while the scene runs.
#pragma once

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

#include <memory>

namespace engine {

class PhysicsScene;
using PhysicsScenePtr = std::shared_ptr<PhysicsScene>;

/// Bodies on nodes of this scene live in its world. Pausing the scene (or the director) stops the
/// world; the debug outlines are drawn over the scene when the world's debug drawing is on.
class PhysicsScene : public Scene {
  public:
    /// A scene with a world of gravity (0, -980); call create().
    PhysicsScene();
    static PhysicsScenePtr create();
    std::string getDescription() const override { return "PhysicsScene"; }
    /// The scene's world (lives as long as the scene).
    PhysicsWorld* getPhysicsWorld() const { return world_.get(); }
    /// Registers a contact listener with the scene's world.
    void addContactListener(const EventListenerPhysicsContactPtr& l) { world_->addContactListener(l); }
    /// Advances the world by frame time (unless its auto-step is off).
    void stepPhysics(double dt) override;
    /// Draws the scene, then the debug outlines when they are on.
    void visit(DrawContext& ctx) override;

  private:
    std::unique_ptr<PhysicsWorld> world_;
};

} // namespace engine
