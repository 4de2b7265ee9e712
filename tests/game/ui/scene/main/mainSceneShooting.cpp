// Shooting: the fire interval and the cannons' aim.
#include "src/ui/scene/main/mainScene.h"

#include "PlayFixture.h"

using namespace engine;
using testing_support::PlayTest;

TEST_F(PlayTest, BallsLeaveAtTheFireIntervalAndNotWhilePaused) {
    struct Row {
        double frietime;
        int frames;
    };
    // 0.6 s normally, 0.4 s with faster shooting or fever, 0.2 s with both.
    for (Row row : {Row{0.6, 36}, Row{0.4, 24}, Row{0.2, 12}}) {
        SCOPED_TRACE(row.frietime);
        mainScene& s = start();
        s.state.frietime = row.frietime;
        // Out of the balls' way, so every ball fired stays live while this runs.
        s.whirlpools[0]->setPosition(320, 2000);
        EXPECT_EQ(s.ballControls.size(), 1u);
        app.step(row.frames - 1);
        EXPECT_EQ(s.ballControls.size(), 1u);
        app.step(1);
        EXPECT_EQ(s.ballControls.size(), 2u);
        app.step(row.frames);
        EXPECT_EQ(s.ballControls.size(), 3u);
        // The balls in flight go on (and may leave at the top), but none is fired.
        s.state.isPause = true;
        const int counter = s.state.shootCounter;
        app.step(row.frames * 2);
        EXPECT_LE(s.ballControls.size(), 3u);
        EXPECT_EQ(s.state.shootCounter, counter);
    }
}

TEST_F(PlayTest, ACannonLeaningLeftSendsItsBallLeft) {
    mainScene& s = startQuiet();
    for (auto& cannon : s.cannonTable)
        cannon->setRotation(-15);
    s.shootBall();
    auto ball = s.ballControls.back().lock();
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->getVelocity(), Vec2(-75, 400));
    EXPECT_EQ(ball->getLocalZOrder(), 1);
    EXPECT_GE(ball->balltype, 1);
    EXPECT_LE(ball->balltype, 16);
}
