// Walls, extra whirlpools and black holes.
#include "src/ui/scene/main/mainScene.h"

#include "PlayFixture.h"

using namespace engine;
using testing_support::PlayTest;

TEST_F(PlayTest, SideWallsSlideInAndEndWithoutTheTopWall) {
    mainScene& s = startQuiet();
    const float h = UI_VSIZE.h;
    // The argument 2 asks for the two side walls, which start on the side edges at x 0 and 640.
    s.addWall(2);
    ASSERT_TRUE(s.wallControls[0] && s.wallControls[1]);
    EXPECT_FALSE(s.wallControls[2]);
    EXPECT_EQ(s.wallControls[0]->getPosition(), Vec2(0, h - 530));
    EXPECT_EQ(s.wallControls[1]->getPosition(), Vec2(640, h - 530));
    // The slide takes about a second; 61 frames are just past it. The left wall ends 45 inside its
    // edge and the right one 40.
    app.step(61);
    EXPECT_EQ(s.wallControls[0]->getPosition(), Vec2(45, h - 530));
    EXPECT_EQ(s.wallControls[1]->getPosition(), Vec2(600, h - 530));
    // All three while the sides stand: only the top one is new, and the sides do not slide again.
    auto left = s.wallControls[0];
    s.addWall(3);
    EXPECT_EQ(s.wallControls[0], left);
    EXPECT_EQ(left->getPosition(), Vec2(45, h - 530));
    ASSERT_TRUE(s.wallControls[2]);
    // The top wall is a wall turned by 90 degrees. It starts on the top edge, 180 below the top of
    // the screen, and slides 40 down.
    EXPECT_EQ(s.wallControls[2]->getRotation(), 90);
    EXPECT_EQ(s.wallControls[2]->getPosition(), Vec2(320, h - 180));
    app.step(61);
    EXPECT_EQ(s.wallControls[2]->getPosition(), Vec2(320, h - 220));
    // wallEnd() takes 2 for the two side walls and 1 for the top wall, so each group can end
    // without the other.
    s.wallEnd(2);
    EXPECT_FALSE(s.wallControls[0] || s.wallControls[1]);
    EXPECT_FALSE(left->getParent());
    EXPECT_TRUE(s.wallControls[2]);
    s.wallEnd(1);
    EXPECT_FALSE(s.wallControls[2]);
}

TEST_F(PlayTest, WallsKeepBallsFromTheEdges) {
    mainScene& s = startQuiet();
    s.addWall(3);
    // The walls must have finished sliding before the balls are sent, or the balls would meet them
    // on the way.
    app.step(61);
    const float h = UI_VSIZE.h;
    auto toLeft = addBall(1, Vec2(150, h - 530), Vec2(-900, 0));
    auto toTop = addBall(2, Vec2(500, h - 320), Vec2(0, 900));
    app.step(60);
    EXPECT_TRUE(onField(toLeft));
    EXPECT_TRUE(onField(toTop));
    EXPECT_GT(toLeft->getVelocity().x, 0);
    EXPECT_LT(toTop->getVelocity().y, 0);
    EXPECT_EQ(s.ballControls.size(), 2u);
}

TEST_F(PlayTest, ExtraWhirlpoolsLineUpAndGoBack) {
    mainScene& s = startQuiet();
    const float h = UI_VSIZE.h;
    // Two whirlpools stand at a quarter and three quarters of the 640 width; a third takes the
    // middle.
    s.addwhirlpool(1);
    ASSERT_TRUE(s.whirlpools[1]);
    EXPECT_FALSE(s.whirlpools[2]);
    EXPECT_EQ(s.whirlpools[0]->getPosition(), Vec2(160, h - 370));
    EXPECT_EQ(s.whirlpools[1]->getPosition(), Vec2(480, h - 370));
    auto second = s.whirlpools[1];
    // The argument is the number of extras wanted, not the number to add, so the second whirlpool
    // is kept and only the third is created.
    s.addwhirlpool(2);
    EXPECT_EQ(s.whirlpools[1], second);
    ASSERT_TRUE(s.whirlpools[2]);
    EXPECT_EQ(s.whirlpools[2]->getPosition(), Vec2(320, h - 370));
    EXPECT_FALSE(s.whirlpools[2]->effect);
    // The end empties both extra slots and puts the first whirlpool back in the middle, at 360
    // below the top and not at its starting 370. Code that needs its height has to read it from
    // the node.
    s.whirlPoolEnd();
    EXPECT_FALSE(s.whirlpools[1] || s.whirlpools[2]);
    EXPECT_FALSE(second->getParent());
    EXPECT_EQ(s.whirlpools[0]->getPosition(), Vec2(320, h - 360));
    // Later extras line up at the new height.
    s.addwhirlpool(1);
    EXPECT_EQ(s.whirlpools[1]->getPosition(), Vec2(480, h - 360));
}

TEST_F(PlayTest, BlackHolesSwallowBallsAlreadyInsideTheirCircle) {
    mainScene& s = startQuiet();
    const Vec2 centre = s.whirlpools[0]->getPosition();
    // At 90 from the centre the ball rests clear of the normal radius of 56.25 but inside the
    // black hole's 108.8.
    auto near = addBall(1, centre + Vec2(0, -90));
    app.step(5);
    EXPECT_TRUE(onField(near));
    s.createBlackhold();
    ASSERT_TRUE(s.whirlpools[0]->effect);
    EXPECT_EQ(s.whirlpools[0]->effect->getName(), "blackEffect");
    EXPECT_EQ(s.whirlpools[0]->effect->getParent(), s.whirlpools[0].get());
    EXPECT_NEAR(bodyRadius(*s.whirlpools[0]), 108.8, 1e-3);
    EXPECT_EQ(s.whirlpools[0]->getPhysicsBody()->getCategoryBitmask(), 0x03u);
    // The swallowing comes from the contact that the physics step finds with the larger body, so
    // it needs frames to run after the call.
    app.step(2);
    EXPECT_TRUE(near->isCleared());
    EXPECT_EQ(s.state.coin, 1);
    // Asking again changes nothing; the end turns every whirlpool back.
    auto effect = s.whirlpools[0]->effect;
    s.createBlackhold();
    EXPECT_EQ(s.whirlpools[0]->effect, effect);
    s.blackHoldEnd();
    EXPECT_FALSE(s.whirlpools[0]->effect);
    EXPECT_FALSE(effect->getParent());
    EXPECT_NEAR(bodyRadius(*s.whirlpools[0]), 56.25, 1e-3);
    // A new ball at the same distance now stays, which shows that the small body really is back in
    // use.
    auto outside = addBall(1, centre + Vec2(0, -90));
    app.step(5);
    EXPECT_TRUE(onField(outside));
}

TEST_F(PlayTest, AWhirlpoolAddedDuringBlackHolesOrFeverIsOneFromTheStart) {
    struct Row {
        int blackHoleSlot, fever;
        bool blackHole;
    };
    // The rows give neither cause, a running black-hole slot, and a fever time; either cause is
    // enough by itself.
    for (Row row : {Row{0, 0, false}, Row{4, 0, true}, Row{0, 3, true}}) {
        SCOPED_TRACE(std::to_string(row.blackHoleSlot) + " " + std::to_string(row.fever));
        mainScene& s = startQuiet();
        // Both values are set before addwhirlpool(), which decides by them whether the new
        // whirlpool starts as a black hole. The first whirlpool is not changed here.
        s.state.skillTimes[0] = row.blackHoleSlot;
        s.state.runFeverTime = row.fever;
        s.addwhirlpool(1);
        ASSERT_TRUE(s.whirlpools[1]);
        EXPECT_EQ(bool(s.whirlpools[1]->effect), row.blackHole);
        EXPECT_NEAR(bodyRadius(*s.whirlpools[1]), row.blackHole ? 108.8 : 56.25, 1e-3);
    }
}
