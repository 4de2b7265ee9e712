// Bodies on nodes: following and moving, replacing, damping, disabling, bad input.
#include "engine/physics/PhysicsBody.h"

#include "engine/physics/PhysicsScene.h"

#include "PhysicsFixture.h"

#include <cmath>

using namespace engine;
using physics_test::PhysicsTest;

// Puts bodies on nodes, runs frames and compares what the node, the body and the world report. The
// fixture's place gives a new node its position and body before adding it to the scene, so the
// body joins the world there. Gravity is zero, and 60 frames of app.step make one second, so an
// undisturbed body travels exactly its velocity. Node positions are relative to the parent, body
// positions to the scene.
TEST_F(PhysicsTest, NodeFollowsItsBodyAndMovingTheNodeMovesTheBody) {
    auto panel = Node::create();
    panel->setPosition(100, 50);
    scene->addChild(panel);
    auto ball = PhysicsBody::createCircle(10);
    auto n = place(ball, Vec2(20, 30), panel.get());
    EXPECT_FLOAT_EQ(ball->getPosition().x, 120) << "the body sits at the node's place in the scene";
    EXPECT_FLOAT_EQ(ball->getPosition().y, 80);
    ball->setVelocity(Vec2(0, 60));
    ball->setAngularVelocity(90);
    app.step(60);
    EXPECT_NEAR(n->getPositionY(), 90, 0.01);
    EXPECT_NEAR(n->getRotation(), 90, 0.01) << "clockwise degrees, like nodes";
    // Set in the panel's coordinates, so the body lands at 100 + 200 = 300 in the scene.
    n->setPosition(200, 200);
    EXPECT_FLOAT_EQ(ball->getPosition().x, 300);
    EXPECT_NEAR(ball->getVelocity().y, 60, 1e-3) << "a teleport keeps the velocity";
    n->setRotation(0);
    EXPECT_NEAR(ball->getRotation(), 0, 1e-4);
}

TEST_F(PhysicsTest, MovingAStaticBodyMovesWhereItCollides) {
    auto wall = PhysicsBody::createEdgeSegment(Vec2(0, -100), Vec2(0, 100));
    auto wallNode = place(wall, Vec2(1000, 300)); // out of the way
    auto ball = PhysicsBody::createCircle(20);
    place(ball, Vec2(100, 300));
    ball->setVelocity(Vec2(300, 0));
    // One frame with the wall far off puts it in the world at its old place first, so the move
    // below has to reach a body already there. The ball gets to 105.
    app.step(1);
    wallNode->setPosition(300, 300); // slid in, as a wall action would
    // Unhindered, the ball would end near 405 and still move right. With radius 20 it meets the
    // wall at about x = 280.
    app.step(60);
    EXPECT_LT(ball->getPosition().x, 300) << "bounced off the wall at its new place";
    EXPECT_LT(ball->getVelocity().x, 0);
}

// A body replaced while something already lies inside the new shape: that contact begins afresh.
TEST_F(PhysicsTest, AReplacedBodyBeginsContactsWithBodiesAlreadyInsideIt) {
    auto ball = PhysicsBody::createCircle(28);
    // The masks let this pair be reported but not push: the ball accepts 0x03, the other accepts
    // just 0x08. Centres stay 100 apart, more than 28 + 20, so nothing touches yet.
    setMasks(*ball, {0x01, 0x07, 0x03});
    place(ball, Vec2(300, 300));
    auto small = PhysicsBody::createCircle(20);
    setMasks(*small, {0x03, 0x03, 0x08});
    auto pool = place(small, Vec2(400, 300));
    int begins = 0;
    countBegins(begins);
    app.step(5);
    EXPECT_EQ(begins, 0);

    auto big = PhysicsBody::createCircle(108.8f);
    setMasks(*big, {0x03, 0x03, 0x08});
    // The new radius makes 108.8 + 28 = 136.8, more than the distance of 100, so the ball is
    // inside without having moved.
    pool->setPhysicsBody(big);
    EXPECT_EQ(small->getWorld(), nullptr) << "the old body left the world";
    EXPECT_EQ(small->getNode(), nullptr);
    EXPECT_EQ(big->getWorld(), &world());
    app.step(1);
    EXPECT_EQ(begins, 1);
    app.step(5);
    EXPECT_EQ(begins, 1) << "reported once while it stays inside";

    // The same again with a body that has just left: new shape, new contact.
    auto again = PhysicsBody::createCircle(108.8f);
    setMasks(*again, {0x03, 0x03, 0x08});
    pool->setPhysicsBody(again);
    app.step(1);
    EXPECT_EQ(begins, 2);
    EXPECT_EQ(world().getAllBodies().size(), 2u);
}

TEST_F(PhysicsTest, BodiesComeAndGoWithTheirNodes) {
    auto ball = PhysicsBody::createCircle(10);
    auto n = Node::create();
    n->setPhysicsBody(ball);
    EXPECT_EQ(ball->getWorld(), nullptr) << "not in a scene yet";
    scene->addChild(n);
    EXPECT_EQ(ball->getWorld(), &world());
    n->removeFromParent();
    EXPECT_EQ(ball->getWorld(), nullptr);
    scene->addChild(n);
    ball->removeFromWorld();
    EXPECT_EQ(ball->getWorld(), nullptr);
    EXPECT_TRUE(world().getAllBodies().empty());
    // removeFromWorld left the body on its node, so enabling it is enough to bring it back.
    ball->setEnabled(true);
    EXPECT_EQ(ball->getWorld(), &world());
    n->setPhysicsBody(nullptr);
    EXPECT_TRUE(world().getAllBodies().empty());
    EXPECT_EQ(n->getPhysicsBody(), nullptr);

    // A body on a node in a scene without physics stays inert.
    auto plain = Scene::create();
    auto m = Node::create();
    m->setPhysicsBody(PhysicsBody::createCircle(5));
    plain->addChild(m);
    plain->enter();
    EXPECT_EQ(m->getPhysicsBody()->getWorld(), nullptr);
    plain->exit();
}

// Linear damping d: v(t) = v0 exp(-d t), so the distance covered is v0 (1 - exp(-d t)) / d.
TEST_F(PhysicsTest, DampingFollowsExponentialDecay) {
    auto ball = PhysicsBody::createCircle(28);
    ball->setLinearDamping(0.2f);
    place(ball, Vec2(0, 480));
    ball->setVelocity(Vec2(400, 0));
    for (double t : {0.5, 1.0, 3.0}) {
        // Steps just the time since the previous check: 0.5, 0.5, then 2 seconds. At t = 1 the
        // speed should be about 327.5 and the distance about 362.5.
        app.stepSeconds(t - (t == 0.5 ? 0 : t == 1.0 ? 0.5 : 1.0));
        SCOPED_TRACE("t = " + std::to_string(t));
        EXPECT_NEAR(ball->getVelocity().x, 400 * std::exp(-0.2 * t), 1e-3 * 400);
        EXPECT_NEAR(ball->getPosition().x, 400 * (1 - std::exp(-0.2 * t)) / 0.2, 0.005 * 400 * t);
    }
    EXPECT_FLOAT_EQ(ball->getVelocity().y, 0);
}

TEST_F(PhysicsTest, BadValuesWarnAndKeepTheBodyUsable) {
    auto ball = PhysicsBody::createCircle(-3);
    EXPECT_FLOAT_EQ(ball->getShapes()[0]->getRadius(), 1);
    ball->setMass(0);
    EXPECT_FLOAT_EQ(ball->getMass(), 1);
    ball->setVelocity(Vec2(NAN, 1));
    ball->setLinearDamping(-1);
    // Four bad calls so far, four warnings: radius, mass, velocity and damping.
    EXPECT_EQ(app.warnings().size(), 4u);
    place(ball, Vec2(100, 100));
    ball->setVelocity(Vec2(60, 0));
    app.step(60);
    // 100 + 60 for one second; a NaN velocity or a negative damping left behind would spoil this.
    EXPECT_NEAR(ball->getPosition().x, 160, 0.01);
}

TEST_F(PhysicsTest, MassSharesMomentumInACollision) {
    auto light = PhysicsBody::createCircle(20), heavy = PhysicsBody::createCircle(20);
    heavy->setMass(30);
    for (auto* b : {light.get(), heavy.get()})
        b->setRotationEnable(false);
    place(light, Vec2(100, 300));
    place(heavy, Vec2(200, 300));
    light->setVelocity(Vec2(310, 0));
    // The gap is 200 - 100 - 40 = 60 units, crossed in about 0.2 s, so half a second covers the
    // hit.
    app.step(30);
    float p = light->getVelocity().x * 1 + heavy->getVelocity().x * 30;
    EXPECT_NEAR(p, 310, 1);
    EXPECT_GT(heavy->getVelocity().x, 0);
    // Sticking together would give 310 / 31 = 10 and a fully elastic hit 20, so the bound of 31
    // holds for either.
    EXPECT_LT(heavy->getVelocity().x, 310 / 10.f);
}
