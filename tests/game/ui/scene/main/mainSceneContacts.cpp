// The contact rules of the field: whirlpools swallow and score, edges destroy, balls bounce.
#include "src/ui/scene/main/mainScene.h"

#include "PlayFixture.h"
#include "src/ui/control/edgeSegmentControl.h"

using namespace engine;
using testing_support::PlayTest;

TEST_F(PlayTest, AWhirlpoolSwallowsABallOnceAndScoresIt) {
    mainScene& s = startQuiet();
    const Vec2 centre = s.whirlpools[0]->getPosition();
    // Fast enough to cross the whole whirlpool within one frame's sub-steps.
    auto ball = addBall(4, centre - Vec2(0, 120), Vec2(0, 2000));
    // At 60 frames a second the ball moves about 33 per frame, so four frames carry it roughly
    // 133, past the centre it started 120 below. However many sub-steps see the contact, it must
    // count once.
    app.step(4);
    // The ball is marked and leaves the live list at the contact; its node stays on the field
    // until the swallowing animation is over.
    EXPECT_TRUE(ball->isCleared());
    EXPECT_FALSE(isLive(ball));
    EXPECT_EQ(s.state.coin, 1);
    EXPECT_EQ(s.state.socre, 500);
    EXPECT_EQ(s.text_score->getString(), "500");
    EXPECT_EQ(effectCount("res/sound/jin.mp3"), 1);
    // Half a second lets the animation finish: the ball is drawn to the centre, shrinks to nothing
    // and is removed. The coin count must still be 1 after it.
    app.step(30);
    EXPECT_FALSE(ball->getParent());
    EXPECT_LT((ball->getPosition() - centre).length(), 0.01f);
    EXPECT_EQ(ball->getScale(), 0);
    EXPECT_EQ(s.state.coin, 1);
}

TEST_F(PlayTest, PointsUseBothMultipliers) {
    mainScene& s = startQuiet();
    // Both factors apply together: a type 2 ball's 200 points times 2 times 1.1 give 440. The
    // comparison has a tolerance because 1.1 has no exact binary form.
    s.state.scoreTimes = 2;
    s.state.comboScoreTime = 1.1;
    addBall(2, s.whirlpools[0]->getPosition() - Vec2(0, 90), Vec2(0, 400));
    app.step(30);
    EXPECT_NEAR(s.state.socre, 440, 1e-9);
    EXPECT_EQ(s.text_score->getString(), "440");
}

TEST_F(PlayTest, EveryEdgeDestroysABallSilentlyAndWithoutScore) {
    mainScene& s = startQuiet();
    const float top = UI_VSIZE.h - 180;
    // Starts and speeds pair up by index: top, left, right, bottom. Each ball begins 50 or 60 from
    // its edge and could cover 150 in the 15 frames, so it is sure to arrive.
    const Vec2 starts[] = {Vec2(320, top - 60), Vec2(60, 200), Vec2(580, 200), Vec2(320, 90)};
    const Vec2 speeds[] = {Vec2(0, 600), Vec2(-600, 0), Vec2(600, 0), Vec2(0, -600)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto ball = addBall(1, starts[i], speeds[i]);
        app.step(15);
        EXPECT_FALSE(ball->getParent());
        EXPECT_FALSE(isLive(ball));
    }
    // Checked after all four balls, so a score, coin or sound from any one of them would show.
    EXPECT_EQ(s.state.socre, 0);
    EXPECT_EQ(s.state.coin, 0);
    EXPECT_TRUE(sound->effects.empty());
}

TEST_F(PlayTest, BallsBounceOffEachOtherAndKeepTheirTypes) {
    mainScene& s = startQuiet();
    // The balls are 240 apart and close at 600 a second, so they meet well within the 60 frames,
    // and each must then be heading back.
    auto left = addBall(3, Vec2(200, 300), Vec2(300, 0));
    auto right = addBall(3, Vec2(440, 300), Vec2(-300, 0));
    app.step(60);
    EXPECT_LT(left->getVelocity().x, 0);
    EXPECT_GT(right->getVelocity().x, 0);
    EXPECT_EQ(left->balltype, 3);
    EXPECT_EQ(right->balltype, 3);
    EXPECT_TRUE(onField(left) && onField(right));
    EXPECT_EQ(s.ballControls.size(), 2u);
}

TEST_F(PlayTest, ClearBallKeepsTheOrderAndIgnoresMissingBalls) {
    mainScene& s = startQuiet();
    auto a = addBall(1, Vec2(100, 300));
    auto b = addBall(2, Vec2(200, 300));
    auto c = addBall(3, Vec2(300, 300));
    // A null ball is accepted and changes nothing; all three balls are still listed afterwards.
    s.clearBall(nullptr, true);
    // The second argument decides whether the node leaves the field too. With false the ball only
    // drops out of the list, and the others keep their order.
    s.clearBall(b, false);
    ASSERT_EQ(s.ballControls.size(), 2u);
    EXPECT_EQ(s.ballControls[0].lock(), a);
    EXPECT_EQ(s.ballControls[1].lock(), c);
    EXPECT_TRUE(b->getParent());
    // Clearing a ball that is no longer listed still removes its node and leaves the list as it
    // is.
    s.clearBall(b, true);
    EXPECT_FALSE(b->getParent());
    EXPECT_EQ(s.ballControls.size(), 2u);
}

// What the masks of the field's objects give for every pair: pushed apart, reported, or neither.
TEST_F(PlayTest, TheFieldObjectsMasksGiveThePairTable) {
    auto pool = whirlpoolControl::create();
    // This body belongs to no node, so the local variable has to keep it alive while the table
    // uses its raw pointer.
    auto blackHole = whirlpoolControl::createBody(whirlpoolControl::BLACK_HOLE_RADIUS);
    auto edge = edgeSegmentControl::create(Vec2(0, 0), Vec2(0, 100));
    // The shared node keeps the raw body pointer beside it valid.
    struct Object {
        const char* name;
        std::shared_ptr<Node> node;
        PhysicsBody* body;
    };
    auto ball = ballControl::create(1);
    auto finger = fingerControl::create();
    auto wall = wallControl::create();
    const Object ballO{"ball", ball, ball->getPhysicsBody()},
        fingerO{"finger", finger, finger->getPhysicsBody()}, poolO{"whirlpool", pool, pool->getPhysicsBody()},
        holeO{"black hole", nullptr, blackHole.get()}, wallO{"wall", wall, wall->getPhysicsBody()},
        edgeO{"edge", edge, edge->getPhysicsBody()};
    // Both sides have to agree: each body's category must be in the other's collision mask.
    // Changing the mask of one class alone can therefore switch a pair off, but not on unless the
    // other side already allows it.
    auto pushes = [](PhysicsBody* a, PhysicsBody* b) {
        return (a->getCategoryBitmask() & b->getCollisionBitmask()) &&
               (b->getCategoryBitmask() & a->getCollisionBitmask());
    };
    // The same two-way rule applies to contact reports, with the contact test masks instead of the
    // collision masks.
    auto reported = [](PhysicsBody* a, PhysicsBody* b) {
        return (a->getCategoryBitmask() & b->getContactTestBitmask()) &&
               (b->getCategoryBitmask() & a->getContactTestBitmask());
    };
    struct Row {
        const Object &a, &b;
        bool push, report;
    };
    // Two balls are the only pair both pushed apart and reported. Since both rules are symmetric,
    // each pair is listed once.
    const Row rows[] = {
        {ballO, ballO, true, true},
        {ballO, wallO, true, false},
        {ballO, fingerO, false, true},
        {ballO, poolO, false, true},
        {ballO, holeO, false, true},
        {ballO, edgeO, false, true},
        {fingerO, poolO, false, true},
        {poolO, wallO, true, false},
        {holeO, wallO, true, false},
        {fingerO, wallO, true, false},
        {fingerO, edgeO, false, false},
        {poolO, edgeO, false, false},
        {fingerO, fingerO, true, false},
        // The masks would let these push, but both are static, so nothing moves.
        {wallO, edgeO, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.a.name) + " and " + row.b.name);
        EXPECT_EQ(pushes(row.a.body, row.b.body), row.push);
        EXPECT_EQ(reported(row.a.body, row.b.body), row.report);
    }
    // Walls and edges are static, so no impact can shift them; a wall moves only by its own slide.
    EXPECT_FALSE(wall->getPhysicsBody()->isDynamic());
    EXPECT_FALSE(edge->getPhysicsBody()->isDynamic());
    EXPECT_FLOAT_EQ(finger->getPhysicsBody()->getMass(), 30);
    EXPECT_EQ(bodyRadius(*finger), 50);
}
