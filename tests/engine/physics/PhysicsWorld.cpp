// Contact masks and listeners, removal during a step, sub-stepping, tunnelling and pausing.
#include "engine/physics/PhysicsWorld.h"

#include "engine/base/CallbackGuard.h"
#include "engine/physics/PhysicsScene.h"

#include "PhysicsFixture.h"

#include <cmath>
#include <stdexcept>

using namespace engine;
using physics_test::Masks;
using physics_test::PhysicsTest;

namespace {

// Sends bodies with chosen masks into each other and checks what moves and what the contact
// listeners hear. The pair table builds its bodies from Kind through make, while the other tests
// set masks directly. Time runs either through app.step, which drives the whole scene, or, with
// auto stepping off, through the world's own step and update for exact control. Counting listeners
// hold references to local counters, so a test that loops clears them before the next round.
enum class Kind { Ball, Finger, Whirlpool, Edge, Wall };

// Labels for the trace, so a failing row tells which body moved into which.
const char* name(Kind k) {
    switch (k) {
    case Kind::Ball:
        return "ball";
    case Kind::Finger:
        return "finger";
    case Kind::Whirlpool:
        return "whirlpool";
    case Kind::Edge:
        return "edge";
    case Kind::Wall:
        return "wall";
    }
    return "?";
}

// These kinds are built from edge shapes and serve as targets only; the pair table skips the role
// in which they would move.
bool isStatic(Kind k) {
    return k == Kind::Edge || k == Kind::Wall;
}

// The bodies of the play field; a body's left side is at `left` (the movers come from the left).
PhysicsBodyPtr make(Kind k, Vec2& pos, float left) {
    // Only pos.x is written; the caller chooses y. For circles the centre is left plus the radius,
    // so a ball at left = 300 is centred at 328.
    PhysicsBodyPtr b;
    switch (k) {
    case Kind::Ball:
        b = PhysicsBody::createCircle(28);
        b->setCategoryBitmask(0x01), b->setContactTestBitmask(0x07), b->setCollisionBitmask(0x03);
        pos.x = left + 28;
        break;
    case Kind::Finger:
        b = PhysicsBody::createCircle(50);
        b->setMass(30);
        b->setCategoryBitmask(0x02), b->setContactTestBitmask(0x01), b->setCollisionBitmask(0x02);
        pos.x = left + 50;
        break;
    case Kind::Whirlpool:
        b = PhysicsBody::createCircle(56);
        b->setCategoryBitmask(0x03), b->setContactTestBitmask(0x03), b->setCollisionBitmask(0x08);
        pos.x = left + 56;
        break;
    case Kind::Edge:
        b = PhysicsBody::createEdgeSegment(Vec2(0, -100), Vec2(0, 100));
        b->setCategoryBitmask(0x04), b->setContactTestBitmask(0x05), b->setCollisionBitmask(0x03);
        pos.x = left;
        break;
    case Kind::Wall:
        b = PhysicsBody::createEdgeBox(Size(40, 200)); // engine default masks
        // The box is centred on its node, so half its width of 40 goes between its left side and
        // its position.
        pos.x = left + 20;
        break;
    }
    return b;
}

// A pair and its two independent outcomes: a ball and a wall push without a report, a ball and a
// finger are reported without a push.
struct PairRow {
    Kind a, b;
    bool pushes, reported;
};

} // namespace

// The play field's pair table: what the masks give for each pair of bodies, in both roles.
TEST_F(PhysicsTest, PairTableOfThePlayField) {
    // Both outcomes need agreement from both sides. The ball's collision mask 0x03 accepts the
    // finger's 0x02, but the finger's 0x02 does not accept the ball's 0x01, so they do not push.
    // The edge tests for 0x05, which meets the whirlpool's 0x03, but the whirlpool's 0x03 misses
    // the edge's 0x04, so that pair is not reported.
    const PairRow rows[] = {
        {Kind::Ball, Kind::Ball, true, true},
        {Kind::Ball, Kind::Wall, true, false},
        {Kind::Ball, Kind::Finger, false, true},
        {Kind::Ball, Kind::Whirlpool, false, true},
        {Kind::Ball, Kind::Edge, false, true},
        {Kind::Finger, Kind::Whirlpool, false, true},
        {Kind::Whirlpool, Kind::Wall, true, false},
        {Kind::Finger, Kind::Wall, true, false},
        // "Any other pair": neither pushes nor is reported.
        {Kind::Finger, Kind::Edge, false, false},
        {Kind::Whirlpool, Kind::Edge, false, false},
        // Not in the field's list but decided by the same rule: whirlpools test each other's
        // category, so overlapping whirlpools are reported (and never push).
        {Kind::Whirlpool, Kind::Whirlpool, false, true},
    };
    for (const PairRow& row : rows) {
        for (bool swapped : {false, true}) {
            Kind moverKind = swapped ? row.b : row.a, targetKind = swapped ? row.a : row.b;
            if (isStatic(moverKind)) continue;
            SCOPED_TRACE(std::string(name(moverKind)) + " moving into " + name(targetKind));
            // The listener of the previous round refers to a counter that no longer exists, so it
            // has to go before the world steps again.
            world().removeAllContactListeners();
            int begins = 0;
            countBegins(begins);

            Vec2 targetPos(0, 480), unused(0, 480);
            PhysicsBodyPtr target = make(targetKind, targetPos, 300);
            // The position filled in here is dropped. Movers are circles, so the start comes from
            // the first shape's radius: a ball begins at 300 - 150 - 28 = 122.
            PhysicsBodyPtr mover = make(moverKind, unused, 0);
            auto targetNode = place(target, targetPos);
            // The mover's front starts 150 units short of the target.
            Vec2 start(300 - 150 - mover->getShapes()[0]->getRadius(), 480);
            auto moverNode = place(mover, start);
            mover->setVelocity(Vec2(400, 0));

            app.step(60); // one second: 400 units if nothing is in the way
            float travelled = moverNode->getPositionX() - start.x;
            // Any one sign is enough, since how a push shows depends on the pair: the mover falls
            // short or loses speed, or the target starts to move.
            bool pushed =
                travelled < 300 || mover->getVelocity().x < 390 || target->getVelocity().length() > 1;
            EXPECT_EQ(pushed, row.pushes) << "travelled " << travelled;
            EXPECT_EQ(begins > 0, row.reported);
            EXPECT_LE(begins, 1) << "one contact, one report";
            if (!row.pushes) {
                EXPECT_NEAR(travelled, 400, 1);
            }
            // Both bodies leave and one frame runs while this round's counter is still alive, so
            // the next pair meets in an empty world.
            moverNode->removeFromParent();
            targetNode->removeFromParent();
            app.step(1);
        }
    }
}

TEST_F(PhysicsTest, ListenerAnswerDecidesWhetherAReportedPairCollides) {
    for (bool answer : {true, false}) {
        SCOPED_TRACE(answer ? "answer collide" : "answer pass");
        world().removeAllContactListeners();
        int begins = 0;
        countBegins(begins, answer);
        auto a = PhysicsBody::createCircle(20), b = PhysicsBody::createCircle(20);
        // With these masks the pair is both reported and allowed to collide, which leaves the
        // outcome to the listener's answer.
        for (auto* body : {a.get(), b.get()})
            setMasks(*body, {0x01, 0x01, 0x01});
        auto na = place(a, Vec2(100, 300)), nb = place(b, Vec2(300, 300));
        a->setVelocity(Vec2(400, 0));
        app.step(60);
        EXPECT_EQ(begins, 1);
        // b starts at rest, so it moves only if a hit it. The gap of 160 units is crossed in 0.4
        // s, well within the second.
        EXPECT_EQ(b->getVelocity().length() > 1, answer);
        na->removeFromParent();
        nb->removeFromParent();
    }
}

TEST_F(PhysicsTest, ListenersSeeBothShapesBodiesAndNodesAndASeparation) {
    auto ball = PhysicsBody::createCircle(20), pool = PhysicsBody::createCircle(30);
    // Empty collision masks let the ball pass through the pool, so one run gives both a begin and
    // a separation.
    setMasks(*ball, {0x01, 0x02, 0x00});
    setMasks(*pool, {0x02, 0x01, 0x00});
    auto ballNode = place(ball, Vec2(100, 300));
    auto poolNode = place(pool, Vec2(200, 300));
    ball->setVelocity(Vec2(300, 0));
    Node* seenBall = nullptr;
    Vec2 seenAt;
    int separations = 0;
    auto l = EventListenerPhysicsContact::create();
    l->onContactBegin = [&](PhysicsContact& c) {
        PhysicsBody* a = c.getShapeA()->getBody();
        PhysicsBody* b = c.getShapeB()->getBody();
        // Which body comes as shape A is not assumed; the category picks out the ball.
        PhysicsBody* mine = a->getCategoryBitmask() == 0x01 ? a : b;
        seenBall = mine->getNode();
        seenAt = seenBall->getPosition();
        EXPECT_EQ((a == ball.get() && b == pool.get()) || (a == pool.get() && b == ball.get()), true);
        return true;
    };
    l->onContactSeparate = [&](PhysicsContact&) { ++separations; };
    scene->addContactListener(l);
    // The ball goes from 100 to 400, touching at about 150 and leaving at about 250. One frame
    // covers 300 / 60 = 5 units, hence the tolerance of 6 on where it was seen.
    app.step(60);
    EXPECT_EQ(seenBall, ballNode.get());
    // The node was brought up to date before the listener ran: the circles touch there.
    EXPECT_NEAR(seenAt.x, 200 - 50, 6);
    EXPECT_EQ(separations, 1) << "the ball passed through and out";
}

// A listener removing a node during the step: the body leaves after the step, and its contacts
// later in the same step are not reported.
TEST_F(PhysicsTest, RemovalInsideACallbackIsDeferredAndSilencesLaterContacts) {
    auto s1 = PhysicsBody::createCircle(30), s2 = PhysicsBody::createCircle(30);
    // The two circles overlap each other, but 0x01 does not match their own category 0x02, so just
    // their contacts with the ball can be reported.
    for (auto* s : {s1.get(), s2.get()})
        setMasks(*s, {0x02, 0x01, 0x00});
    place(s1, Vec2(300, 300));
    place(s2, Vec2(340, 300));
    auto ball = PhysicsBody::createCircle(20);
    setMasks(*ball, {0x01, 0x02, 0x00});
    std::weak_ptr<Node> ballNode;
    {
        // Teleported into both at once: two contacts begin in the same step.
        auto n = place(ball, Vec2(320, 300));
        ballNode = n;
    }
    std::weak_ptr<PhysicsBody> ballBody = ball;
    // Drops the test's last strong reference; the block above did the same for the node. From here
    // the weak pointers show when the engine lets go.
    ball.reset();
    int reports = 0;
    bool wasLockedInside = false;
    auto l = EventListenerPhysicsContact::create();
    l->onContactBegin = [&](PhysicsContact& c) {
        ++reports;
        wasLockedInside = world().isLocked();
        for (auto* s : {c.getShapeA(), c.getShapeB()})
            if (s->getBody()->getCategoryBitmask() == 0x01) s->getBody()->getNode()->removeFromParent();
        return false;
    };
    scene->addContactListener(l);
    app.step(1);
    // Two contacts were due in this step; the first report removed the ball, so the second is
    // never delivered.
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(wasLockedInside);
    EXPECT_TRUE(ballNode.expired()) << "the scene held the only reference";
    EXPECT_TRUE(ballBody.expired()) << "and the world let the body go after the step";
    EXPECT_EQ(world().getAllBodies().size(), 2u);
    app.step(10);
    EXPECT_EQ(reports, 1);
}

TEST_F(PhysicsTest, BodiesAddedInsideACallbackJoinAfterTheStep) {
    auto a = PhysicsBody::createCircle(20), b = PhysicsBody::createCircle(20);
    for (auto* s : {a.get(), b.get()})
        setMasks(*s, {0x01, 0x01, 0x00});
    place(a, Vec2(100, 100));
    place(b, Vec2(110, 100));
    int reports = 0;
    NodePtr spawned;
    auto l = EventListenerPhysicsContact::create();
    l->onContactBegin = [&](PhysicsContact&) {
        // Spawns on the first report alone, or the contacts of the new body would add still more
        // bodies.
        if (++reports == 1) {
            auto c = PhysicsBody::createCircle(20);
            setMasks(*c, {0x01, 0x01, 0x00});
            spawned = place(c, Vec2(120, 100));
        }
        return true;
    };
    scene->addContactListener(l);
    // Takes stepping away from the frame loop, so each call below is exactly one step and the
    // counts can be told apart.
    world().setAutoStep(false);
    world().step(1.0 / 120);
    EXPECT_EQ(reports, 1);
    // The third body is already a member when step returns, yet its overlaps with a and b have not
    // been reported.
    EXPECT_EQ(world().getAllBodies().size(), 3u);
    world().step(1.0 / 120);
    EXPECT_EQ(reports, 3) << "the new body begins its two contacts in the next step";
}

TEST_F(PhysicsTest, AnErrorInAListenerSurfacesAfterTheStep) {
    std::string caught;
    setCallbackErrorHandler([&](std::exception_ptr e) {
        // An exception_ptr gives no access to its message, so it is rethrown and caught to read
        // the text.
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            caught = ex.what();
        }
    });
    auto a = PhysicsBody::createCircle(20), b = PhysicsBody::createCircle(20);
    for (auto* s : {a.get(), b.get()})
        setMasks(*s, {0x01, 0x01, 0x01});
    place(a, Vec2(100, 100));
    place(b, Vec2(110, 100));
    auto l = EventListenerPhysicsContact::create();
    // The explicit bool is needed: a lambda that only throws would otherwise return void and not
    // fit the callback.
    l->onContactBegin = [](PhysicsContact&) -> bool { throw std::runtime_error("listener failed"); };
    scene->addContactListener(l);
    app.step(2);
    EXPECT_EQ(caught, "listener failed");
    // The handler writes to a local string by reference, so it is cleared before the test ends.
    setCallbackErrorHandler({});
}

TEST_F(PhysicsTest, FixedSubstepsCarryTheRemainder) {
    world().setAutoStep(false);
    world().setSubstepRate(240);
    auto ball = PhysicsBody::createCircle(10);
    auto n = place(ball, Vec2(100, 100));
    ball->setVelocity(Vec2(240, 0)); // one unit per 1/240 s sub-step
    world().update(1.0 / 480);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100) << "half a sub-step waits";
    EXPECT_NEAR(world().getPendingTime(), 1.0 / 480, 1e-9);
    world().update(1.0 / 480);
    EXPECT_NEAR(n->getPositionX(), 101, 1e-3);
    // 1/60 s holds four sub-steps of 1/240 s, so 101 becomes 105. At double speed the same time
    // yields eight, giving 113.
    world().update(1.0 / 60);
    EXPECT_NEAR(n->getPositionX(), 105, 1e-3);
    world().setSpeed(2);
    world().update(1.0 / 60);
    EXPECT_NEAR(n->getPositionX(), 113, 1e-3);
}

// A fast ball meets a thin edge at every angle: it is reported by an edge it may not collide with,
// and it bounces off (stays inside) an outline it collides with.
TEST_F(PhysicsTest, FastCirclesDoNotTunnelThroughEdges) {
    // At 60 frames a second these cover about 33, 133 and 333 units per frame; the ball is 40
    // across, so the faster ones could jump an edge between two frames.
    const float speeds[] = {2000, 8000, 20000};
    const float angles[] = {0, 17, 45, 73, 90, 135, 200, 271, 333};
    for (bool colliding : {false, true}) {
        auto box = colliding ? PhysicsBody::createEdgeBox(Size(600, 900))
                             : PhysicsBody::createEdgeBox(Size(600, 900), {}, 1);
        if (!colliding) setMasks(*box, {0x04, 0x05, 0x03});
        auto boxNode = place(box, Vec2(320, 480));
        for (float speed : speeds) {
            for (float angle : angles) {
                SCOPED_TRACE((colliding ? "outline at " : "edge at ") + std::to_string(int(speed)) +
                             " u/s, " + std::to_string(int(angle)) + " deg");
                world().removeAllContactListeners();
                int begins = 0;
                countBegins(begins);
                auto ball = PhysicsBody::createCircle(20);
                // Against the outline the ball asks for no reports, so the masks alone make it
                // bounce. Against the edge its collision mask 0x03 misses 0x04, so it is reported
                // and passes.
                setMasks(*ball, colliding ? Masks{0x01, 0x00, 0x03} : Masks{0x01, 0x07, 0x03});
                auto n = place(ball, Vec2(320, 480));
                float r = angle * 3.14159265f / 180;
                ball->setVelocity(Vec2(std::cos(r), std::sin(r)) * speed);
                // Half a second carries even the slowest ball 1000 units, beyond the box's corners
                // at about 541, so each one reaches an edge.
                for (int f = 0; f < 30; ++f) {
                    app.step(1);
                    Vec2 p = ball->getPosition();
                    if (colliding) {
                        // The box spans x 20 to 620 and y 30 to 930. The ball's centre has to stay
                        // within that, with 3 units of slack.
                        ASSERT_TRUE(p.x > 20 - 3 && p.x < 620 + 3 && p.y > 30 - 3 && p.y < 930 + 3)
                            << "escaped to " << p.x << ", " << p.y << " in frame " << f;
                    }
                    if (!colliding && begins > 0) break;
                }
                if (!colliding) {
                    EXPECT_EQ(begins, 1);
                }
                n->removeFromParent();
            }
        }
        boxNode->removeFromParent();
    }
}

TEST_F(PhysicsTest, PausingTheSceneOrTheDirectorStopsTheWorld) {
    auto ball = PhysicsBody::createCircle(10);
    auto n = place(ball, Vec2(100, 100));
    ball->setVelocity(Vec2(60, 0));
    scene->pause();
    app.step(30);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100);
    scene->resume();
    // The second after resuming adds exactly 60 units, so the paused frames are not made up for.
    // The director's pause below behaves alike.
    app.step(60);
    EXPECT_NEAR(n->getPositionX(), 160, 0.01);
    app.director().pause();
    app.step(30);
    EXPECT_NEAR(n->getPositionX(), 160, 0.01);
    app.director().resume();
    app.step(60);
    EXPECT_NEAR(n->getPositionX(), 220, 0.01);
}

TEST_F(PhysicsTest, GravityPullsOnlyBodiesThatFeelIt) {
    world().setGravity(Vec2(0, -100));
    auto falls = PhysicsBody::createCircle(10), floats = PhysicsBody::createCircle(10);
    floats->setGravityEnable(false);
    place(falls, Vec2(100, 500));
    place(floats, Vec2(200, 500));
    app.step(60);
    EXPECT_NEAR(falls->getVelocity().y, -100, 0.01);
    // Half of 100 times one second squared is 50 units of fall. The wider tolerance leaves room
    // for the error of moving in finite steps.
    EXPECT_NEAR(falls->getPosition().y, 500 - 50, 0.5);
    EXPECT_FLOAT_EQ(floats->getPosition().y, 500);
}

TEST(PhysicsDebugDraw, DrawsOutlines) {
    // Pixels are read back here, so this test brings its own software backend instead of the
    // fixture's null one.
    testing_support::Headless drawn(testing_support::Backend::Software);
    auto s = PhysicsScene::create();
    s->getPhysicsWorld()->setDebugDrawEnabled(true);
    drawn.show(s);
    auto n = Node::create();
    n->setPosition(100, 100);
    n->setPhysicsBody(PhysicsBody::createEdgeSegment(Vec2(0, 0), Vec2(200, 0), {}, 1));
    s->addChild(n);
    drawn.step(1);
    // The segment runs from (100, 100) to (300, 100) in the scene: this point is its middle, the
    // next one lies 40 units off it.
    EXPECT_GT(drawn.pixel(200, 100).g, 100);
    EXPECT_LT(drawn.pixel(200, 140).g, 50);
}

// Taking a body out between steps ends its contacts at once; a separate listener that removes
// another body then, or reads the nodes, is safe.
TEST_F(PhysicsTest, SeparationsOnRemovalMayRemoveMoreBodies) {
    auto ball = PhysicsBody::createCircle(20), sensor = PhysicsBody::createCircle(30);
    setMasks(*ball, {0x01, 0x02, 0x00});
    setMasks(*sensor, {0x02, 0x01, 0x00});
    // The returned pointer is dropped at once, leaving the scene as owner, so removing the node
    // below destroys it. The raw pointer is then good for comparison only.
    Node* ballNode = place(ball, Vec2(100, 100)).get();
    NodePtr sensorNode = place(sensor, Vec2(110, 100));
    int separations = 0;
    auto l = EventListenerPhysicsContact::create();
    l->onContactSeparate = [&](PhysicsContact& c) {
        ++separations;
        for (auto* s : {c.getShapeA(), c.getShapeB()}) {
            Node* n = s->getBody()->getNode();
            EXPECT_TRUE(n == ballNode || n == sensorNode.get());
        }
        // Takes out the second body while the removal of the first is still under way.
        sensorNode->removeFromParent();
    };
    scene->addContactListener(l);
    app.step(1);
    ballNode->removeFromParent(); // destroys it, outside a step
    // No step has run since the removal, so the separation was reported during the call itself;
    // the later step must not repeat it.
    EXPECT_EQ(separations, 1);
    EXPECT_TRUE(world().getAllBodies().empty());
    EXPECT_EQ(sensor->getWorld(), nullptr);
    app.step(1);
    EXPECT_EQ(separations, 1);
}
