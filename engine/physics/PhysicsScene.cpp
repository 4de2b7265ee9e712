// The physics scene: the director's per-frame physics hook drives the world.
#include "engine/physics/PhysicsScene.h"

namespace engine {

PhysicsScene::PhysicsScene() : world_(std::make_unique<PhysicsWorld>()) {}

PhysicsScenePtr PhysicsScene::create() {
    return std::make_shared<PhysicsScene>();
}

void PhysicsScene::stepPhysics(double dt) {
    if (world_->isAutoStep()) world_->update(dt);
}

void PhysicsScene::visit(DrawContext& ctx) {
    AffineTransform parentToWorld = ctx.parentToWorld;
    Scene::visit(ctx);
    if (world_->isDebugDrawEnabled() && ctx.renderer && isVisible())
        world_->debugDraw(*ctx.renderer, parentToWorld * getNodeToParentTransform());
}

} // namespace engine
