// A running physics scene without gravity on the null backend, and helpers to put bodies in it.
#pragma once

#include "engine/physics/PhysicsScene.h"

#include "common/Headless.h"

#include <cstdint>
#include <vector>

namespace physics_test {

/// Masks of one kind of body.
struct Masks {
    uint32_t category, contactTest, collision;
};

class PhysicsTest : public ::testing::Test {
  protected:
    PhysicsTest() {
        scene = engine::PhysicsScene::create();
        scene->getPhysicsWorld()->setGravity(engine::Vec2(0, 0));
        app.show(scene);
    }

    /// A node carrying body at pos, added to the scene (or to parent).
    engine::NodePtr place(const engine::PhysicsBodyPtr& body, engine::Vec2 pos,
                          engine::Node* parent = nullptr) {
        auto n = engine::Node::create();
        n->setPosition(pos);
        n->setPhysicsBody(body);
        (parent ? parent : scene.get())->addChild(n);
        return n;
    }
    static void setMasks(engine::PhysicsBody& b, Masks m) {
        b.setCategoryBitmask(m.category);
        b.setContactTestBitmask(m.contactTest);
        b.setCollisionBitmask(m.collision);
    }
    /// Counts contact begins; answer is what the listener says.
    engine::EventListenerPhysicsContactPtr countBegins(int& count, bool answer = true) {
        auto l = engine::EventListenerPhysicsContact::create();
        l->onContactBegin = [&count, answer](engine::PhysicsContact&) {
            ++count;
            return answer;
        };
        scene->addContactListener(l);
        return l;
    }
    engine::PhysicsWorld& world() { return *scene->getPhysicsWorld(); }

    testing_support::Headless app{testing_support::Backend::Null};
    engine::PhysicsScenePtr scene;
};

} // namespace physics_test
