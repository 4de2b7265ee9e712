// The objects of the play field: cannon swing, ball pictures and bodies.
#include "src/ui/control/ballControl.h"
#include "src/ui/control/cannonControl.h"

#include "game/ui/scene/main/PlayFixture.h"
#include "src/framework/display.h"

using namespace engine;
using testing_support::PlayTest;

// Runs the play field's cannons and balls in a bare scene, stepping the app by exact frame counts
// and reading back rotation, picture and body. The cannon tests need the control added to a shown
// scene before its swing or flash is timed. The ball test needs no scene.
TEST_F(PlayTest, CannonsStartOutOfStepAndSwingFifteenDegreesEachWay) {
    auto scene = display::newScene("field");
    app.show(scene);
    for (int index = 1; index <= 4; ++index) {
        SCOPED_TRACE(index);
        auto cannon = cannonControl::create(index, true);
        scene->addChild(cannon);
        cannon->swing();
        // Ticks of 0.1 s are every 6th frame; cannon i first turns on tick 4i + 1.
        auto ticks = [&](int n) { app.step(6 * n); };
        ticks(4 * index);
        EXPECT_EQ(cannon->getRotation(), 0);
        ticks(1);
        EXPECT_EQ(cannon->getRotation(), -1);
        ticks(14);
        EXPECT_EQ(cannon->getRotation(), -15);
        // The direction has already turned by the tick that reaches -15, so the next 30 ticks
        // climb straight to 15.
        EXPECT_EQ(cannon->direction, cannonControl::DIRECTION_RIGHT);
        ticks(30);
        EXPECT_EQ(cannon->getRotation(), 15);
        // 60 ticks are a whole period, 15 down to -15 and back, so the angle must repeat exactly.
        ticks(60);
        EXPECT_EQ(cannon->getRotation(), 15);
        ticks(30);
        EXPECT_EQ(cannon->getRotation(), -15);
        // A pause of the scene does not stop the swing.
        scene->pause();
        ticks(5);
        EXPECT_EQ(cannon->getRotation(), -10);
        scene->resume();
        cannon->removeFromParent();
    }
}

TEST_F(PlayTest, CannonHalvesShowTheirImagesAndTheFlashGoesAfterItsFrames) {
    auto scene = display::newScene("field");
    app.show(scene);
    auto lower = cannonControl::create(3, true);
    auto upper = cannonControl::create(3, false);
    EXPECT_EQ(lower->getInspectFrame(), "main_gun_3_down.png");
    EXPECT_EQ(upper->getInspectFrame(), "main_gun_3_top.png");
    scene->addChild(lower);
    lower->frie();
    ASSERT_TRUE(lower->effect);
    EXPECT_EQ(lower->effect->getPosition(), Vec2(40, 200));
    auto first = lower->effect;
    app.step(10);
    // The second shot comes 10 frames after the first, and no frame runs before the check, so the
    // shot itself has to take the old flash away.
    lower->frie();
    EXPECT_FALSE(first->getParent());
    auto second = lower->effect;
    // No further shot is fired here, so the second flash has to leave by itself within 40 frames.
    app.step(40);
    EXPECT_FALSE(second->getParent());
}

TEST_F(PlayTest, ABallsTypeChangesItsPictureButNotItsBody) {
    auto ball = ballControl::create(7);
    EXPECT_EQ(ball->getInspectFrame(), "main_ball_7.png");
    EXPECT_EQ(bodyRadius(*ball), 28);
    EXPECT_FLOAT_EQ(ball->getPhysicsBody()->getLinearDamping(), 0.2f);
    ball->upLevel();
    EXPECT_EQ(ball->balltype, 8);
    EXPECT_EQ(ball->getInspectFrame(), "main_ball_8.png");
    ball->updateBallType(12);
    EXPECT_EQ(ball->getInspectFrame(), "main_ball_12.png");
    // The type went from 7 through 8 to 12 and the radius is still the 28 it had at creation.
    EXPECT_EQ(bodyRadius(*ball), 28);
}
