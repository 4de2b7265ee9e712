// The catch-and-flick gesture: the finger holds the ball that runs into it, and the release flicks
// it the way the touch was swiped.
#include "src/ui/scene/main/mainScene.h"

#include "PlayFixture.h"

using namespace engine;
using testing_support::PlayTest;

TEST_F(PlayTest, TheFingerHoldsTheLastBallThatRanIntoIt) {
    mainScene& s = startQuiet();
    app.touchDown(320, 400);
    ASSERT_TRUE(s.figer);
    EXPECT_EQ(s.figer->getPosition(), Vec2(320, 400));
    auto first = addBall(1, Vec2(320, 250), Vec2(0, 300));
    app.step(30);
    EXPECT_EQ(first->getVelocity(), Vec2(0, 0));
    EXPECT_EQ(s.select_ball.lock(), first);
    const Vec2 stoppedAt = first->getPosition();
    EXPECT_LT(stoppedAt.y, 400 - 50);
    auto second = addBall(2, Vec2(450, 400), Vec2(-300, 0));
    app.step(30);
    EXPECT_EQ(s.select_ball.lock(), second);
    EXPECT_EQ(first->getPosition(), stoppedAt);
    // Moving the touch does not move the finger.
    app.touchMove(500, 600);
    EXPECT_EQ(s.figer->getPosition(), Vec2(320, 400));
    app.touchUp(360, 500);
    EXPECT_FALSE(s.figer);
    EXPECT_FALSE(s.select_ball.lock());
    // The swipe from (320, 400) to (360, 500) gives (80, 700); the first ball stays put.
    EXPECT_EQ(second->getVelocity(), Vec2(80, 700));
    EXPECT_EQ(first->getVelocity(), Vec2(0, 0));
    EXPECT_EQ(effectCount("res/sound/hua.mp3"), 1);
}

TEST_F(PlayTest, ACancelledTouchFreesTheFingerAndFlicksNothing) {
    mainScene& s = startQuiet();
    auto held = holdBall(Vec2(320, 400), Vec2(320, 360));
    app.director().getEventDispatcher().cancelAllTouches();
    EXPECT_FALSE(s.figer);
    EXPECT_FALSE(s.select_ball.lock());
    EXPECT_EQ(held->getVelocity(), Vec2(0, 0)) << "let go, not flicked";
    EXPECT_EQ(effectCount("res/sound/hua.mp3"), 0);
    // No finger is left to stop the next ball where the touch was.
    s.clearBall(held, true);
    auto next = addBall(2, Vec2(450, 400), Vec2(-300, 0));
    app.step(30);
    EXPECT_LT(next->getVelocity().x, 0);
    EXPECT_LT(next->getPositionX(), 320);
    EXPECT_FALSE(s.select_ball.lock());
}

TEST_F(PlayTest, FlicksFollowTheSwipeWithOnlyTheUpwardPartCapped) {
    struct Row {
        Vec2 from, to, velocity;
    };
    const Row rows[] = {
        {Vec2(100, 300), Vec2(140, 500), Vec2(80, 1000)},  // 1400 up is cut to 1000
        {Vec2(300, 500), Vec2(300, 300), Vec2(0, -1400)},  // downwards, uncapped
        {Vec2(500, 300), Vec2(100, 320), Vec2(-800, 140)}, // sideways, uncapped
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.to.x) + "," + std::to_string(row.to.y));
        mainScene& s = startQuiet();
        app.touchDown(row.from.x, row.from.y);
        auto ball = addBall(1, row.from - Vec2(0, 40));
        app.step(1);
        ASSERT_EQ(s.select_ball.lock(), ball);
        app.touchUp(row.to.x, row.to.y);
        EXPECT_EQ(ball->getVelocity(), row.velocity);
    }
}

TEST_F(PlayTest, AFastDownwardFlickLosesTheBallAtTheBottomEdge) {
    // From a slow flick to the fastest swipe the screen allows: the ball never passes the edge.
    for (float fromY : {500.f, 700.f, 770.f}) {
        SCOPED_TRACE(fromY);
        mainScene& s = startQuiet();
        app.touchDown(100, fromY);
        auto ball = addBall(3, Vec2(100, fromY - 30));
        app.step(1);
        app.touchUp(100, 0);
        EXPECT_LT(ball->getVelocity().y, -3000);
        app.step(60);
        EXPECT_FALSE(ball->getParent());
        EXPECT_FALSE(isLive(ball));
        EXPECT_EQ(s.state.socre, 0);
    }
}

TEST_F(PlayTest, ATapWithoutABallOnlyPlacesTheFingerForItsLength) {
    mainScene& s = startQuiet();
    app.touchDown(200, 500);
    EXPECT_TRUE(s.figer);
    app.step(10);
    app.touchUp(200, 500);
    EXPECT_FALSE(s.figer);
    // On the whirlpool the finger neither pushes it nor scores.
    const Vec2 pool = s.whirlpools[0]->getPosition();
    app.touchDown(pool.x, pool.y);
    app.step(30);
    app.touchUp(pool.x, pool.y);
    EXPECT_EQ(s.whirlpools[0]->getPosition(), pool);
    EXPECT_EQ(s.state.coin, 0);
    EXPECT_EQ(effectCount("res/sound/hua.mp3"), 0);
}

TEST_F(PlayTest, AHeldBallKnockedIntoAnEdgeIsNotFlicked) {
    mainScene& s = startQuiet();
    // The finger sits above the held ball; the knocking ball comes from below right and glances
    // off downwards, away from the finger, while the held ball goes to the left edge.
    auto held = holdBall(Vec2(60, 335), Vec2(60, 260));
    auto knocker = addBall(2, Vec2(200, 220), Vec2(-900, 0));
    app.step(60);
    EXPECT_FALSE(held->getParent());
    EXPECT_NE(s.select_ball.lock(), knocker);
    app.touchUp(200, 500);
    EXPECT_EQ(effectCount("res/sound/hua.mp3"), 0);
}

TEST_F(PlayTest, TheButtonsAboveTheFieldMakeNoFinger) {
    mainScene& s = startQuiet();
    // An inert prop button lets the touch through to the field.
    Vec2 q = s.prop_item1->convertToWorldSpaceAR(Vec2());
    app.touchDown(q.x, q.y);
    EXPECT_TRUE(s.figer);
    app.touchUp(q.x, q.y);
    auto pause = s.jsonLayout->getWidgetByName("btn_Pause");
    Vec2 p = pause->convertToWorldSpaceAR(Vec2());
    app.touchDown(p.x, p.y);
    EXPECT_FALSE(s.figer);
    app.touchUp(p.x, p.y);
}
TEST_F(PlayTest, AHeldBallKnockedIntoTheWhirlpoolIsSwallowed) {
    mainScene& s = startQuiet();
    const Vec2 centre = s.whirlpools[0]->getPosition();
    // The finger sits beside the held ball, out of the knocking ball's way.
    app.touchDown(centre.x - 60, centre.y - 85);
    auto held = addBall(1, Vec2(centre.x, centre.y - 130));
    app.step(1);
    ASSERT_EQ(s.select_ball.lock(), held);
    addBall(2, Vec2(centre.x, centre.y - 300), Vec2(0, 900));
    app.step(60);
    EXPECT_TRUE(held->isCleared());
    EXPECT_GE(s.state.coin, 1);
    app.touchUp(centre.x, centre.y);
}
