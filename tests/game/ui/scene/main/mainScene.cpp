// The play scene's construction, game clock, pause, end of the game and exit.
#include "src/ui/scene/main/mainScene.h"

#include "PlayFixture.h"
#include "common/ShareRecordingCashier.h"
#include "engine/widgets/ImageView.h"
#include "src/framework/display.h"
#include "src/ui/scene/SceneNames.h"
#include "src/ui/view/pauseView.h"
#include "src/ui/view/resultView.h"

using namespace engine;
using testing_support::PlayTest;

namespace {
// Runs the play fixture at the height given as the test parameter, so one set of expectations
// covers the short and the tall screen.
class PlayHeightTest : public PlayTest, public ::testing::WithParamInterface<int> {
  protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() is valid here
    // and the height is in place before the test body calls start().
    PlayHeightTest() : PlayTest(GetParam()) {}
};
} // namespace

// The field at either height: edges, cannons, the first whirlpool, the displays and the hand-over.
TEST_P(PlayHeightTest, BuildsTheField) {
    const float h = float(GetParam());
    // The recording cashier has to be installed before start(), because the scene reports its
    // screen while it starts and the commands are searched for that report further down.
    auto cashier = std::make_shared<testing_support::ShareRecordingCashier>();
    native::Cashier::setInstance(cashier);
    mainScene& s = start();

    EXPECT_EQ(s.getName(), "mainScene");
    EXPECT_EQ(s.getPhysicsWorld()->getGravity().y, 0);
    ASSERT_TRUE(s.jsonLayout);
    EXPECT_EQ(s.text_time->getString(), "60");
    EXPECT_EQ(s.text_score->getString(), "0");
    EXPECT_EQ(s.feverBar->getPercent(), 0);
    EXPECT_FALSE(s.balloon.isred);
    for (int i = 1; i <= 4; ++i) {
        ASSERT_TRUE(s.cannonTable[size_t(i - 1)]);
        EXPECT_EQ(s.cannonTable[size_t(i - 1)]->index, i);
        // The cannons stand 150 apart, at x 95, 245, 395 and 545.
        EXPECT_EQ(s.cannonTable[size_t(i - 1)]->getPosition(), Vec2(95 + 150 * (i - 1), 40));
    }
    // Three whirlpool slots exist but only the first is filled at the start; the other two stay
    // empty until extras are added.
    ASSERT_TRUE(s.whirlpools[0]);
    EXPECT_FALSE(s.whirlpools[1] || s.whirlpools[2]);
    // Heights count from the top of the screen: 370 below it is y 590 at height 960 and y 766 at
    // 1136.
    EXPECT_EQ(s.whirlpools[0]->getPosition(), Vec2(320, h - 370));
    EXPECT_NEAR(PlayTest::bodyRadius(*s.whirlpools[0]), 56.25, 1e-3);
    // The four edges, each an edge body of category 4.
    std::vector<std::pair<Vec2, Vec2>> edges;
    // Children without a physics body are skipped before the category is read. The edges are
    // collected in child order.
    for (auto& child : s.jsonLayout->getChildren()) {
        auto* body = child->getPhysicsBody();
        if (!body || body->getCategoryBitmask() != mainScene::EDGE_TYPE) continue;
        auto& shape = body->getShapes().front();
        edges.emplace_back(shape->getPointA(), shape->getPointB());
    }
    // The comparison is order-sensitive: left, right, top, bottom. A change in the order in which
    // the scene adds its edges fails here even if the edges are the same. The top edge lies at y
    // 780 or 956, depending on the height.
    std::vector<std::pair<Vec2, Vec2>> expected = {{Vec2(0, 0), Vec2(0, h - 180)},
                                                   {Vec2(640, 0), Vec2(640, h - 180)},
                                                   {Vec2(0, h - 180), Vec2(640, h - 180)},
                                                   {Vec2(0, 40), Vec2(640, 40)}};
    EXPECT_EQ(edges, expected);
    // The first ball leaves at once, from a cannon's muzzle.
    ASSERT_EQ(s.ballControls.size(), 1u);
    // The scene keeps weak pointers to its balls, so each use goes through lock(). The ball starts
    // 30 above the cannons' y of 40.
    EXPECT_EQ(s.ballControls[0].lock()->getPositionY(), 70);
    ASSERT_FALSE(sound->music.empty());
    EXPECT_EQ(sound->music.back().path, "res/sound/fight.mp3");
    EXPECT_TRUE(sound->music.back().loop);
    bool tracked = false;
    // The report may stand anywhere among the commands, so all of them are searched and one match
    // is enough.
    for (auto& [code, value] : cashier->commands)
        tracked |= code == "JNI_TRACKERSCREEN" && value == "mainScene";
    EXPECT_TRUE(tracked) << "the play scene reports its screen to the native side";
    // The cashier instance is global; resetting it keeps the recorder out of the tests that run
    // later.
    native::Cashier::setInstance(nullptr);
    EXPECT_EQ(Command->getUIJSON("Fight_Panel"),
              h == 1136 ? "res/Fight_Panel_1136.json" : "res/Fight_Panel.json");
}
INSTANTIATE_TEST_SUITE_P(Heights, PlayHeightTest, ::testing::Values(960, 1136));

TEST_F(PlayTest, TheSceneSwitchHandsOverThePropIds) {
    // The array carries the two prop ids as strings, first button first; "12" in the second place
    // arrives as the number 12 in propIds[1].
    auto built = std::dynamic_pointer_cast<mainScene>(
        display::buildScene(scenes::MAIN_SCENE, Value::array({"", "12"})));
    ASSERT_TRUE(built);
    EXPECT_FALSE(built->propIds[0]);
    EXPECT_EQ(built->propIds[1], 12);
    // Built without arguments, the scene must leave both ids unset and not fail on the absent
    // array.
    auto none = std::dynamic_pointer_cast<mainScene>(display::buildScene(scenes::MAIN_SCENE));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->propIds[0] || none->propIds[1]);
    // Without a prop the button takes no touch, so a touch there reaches the field.
    EXPECT_FALSE(none->prop_item1->isTouchEnabled());
    EXPECT_FALSE(none->prop_item2->isTouchEnabled());
}

TEST_F(PlayTest, TheClockCountsDownAndTurnsRedAtTenSeconds) {
    mainScene& s = start();
    seconds(1);
    EXPECT_EQ(s.text_time->getString(), "59");
    // Writing the state skips 49 seconds of play. The text follows only on the next tick, which
    // takes 11 to 10, and 10 itself already counts as red.
    s.state.time = 11;
    seconds(1);
    EXPECT_EQ(s.text_time->getString(), "10");
    EXPECT_TRUE(s.balloon.isred);
    EXPECT_EQ(s.balloon.image->getInspectFrame(), "main_item_22.png");
    // Five more seconds lift the clock above 10: the normal picture is back on the next tick.
    s.state.time += 5;
    // The tick first takes one off the raised clock, 10 + 5 - 1, so 14 is shown.
    seconds(1);
    EXPECT_EQ(s.text_time->getString(), "14");
    EXPECT_FALSE(s.balloon.isred);
    EXPECT_EQ(s.balloon.image->getInspectFrame(), "main_item_2.png");
}

TEST_F(PlayTest, TheComboDropsAfterFiveTicksAlsoInFever) {
    // No balls fly: a ball swallowed on its own would refresh the combo.
    mainScene& s = startQuiet();
    s.state.combocount = 7;
    s.state.comboScoreTime = 1.1;
    // A fever of 8 outlasts the five ticks below, so the combo has to drop while the fever is
    // still running.
    s.state.runFeverTime = 8;
    // Four ticks leave the combo alone; the fifth clears the count and its timer and puts the
    // multiplier back to 1.
    seconds(4);
    EXPECT_EQ(s.state.combocount, 7);
    seconds(1);
    EXPECT_EQ(s.state.combocount, 0);
    EXPECT_EQ(s.state.comboTime, 0);
    EXPECT_EQ(s.state.comboScoreTime, 1);
}

TEST_F(PlayTest, AFeverTimeHoldsTheClockAndTheEffectSlots) {
    mainScene& s = start();
    // With only 3 seconds left, a clock that ran on during the fever would end the game within the
    // ten ticks below.
    s.state.time = 3;
    s.state.skillTimes[3] = 4;
    s.state.runFeverTime = mainScene::FEVER_TIME;
    // Ten ticks use up the fever. The tick that brings it to 0 still holds the clock at 3 and the
    // slot at 4; the next one takes both down by one.
    seconds(10);
    EXPECT_EQ(s.state.time, 3);
    EXPECT_EQ(s.state.skillTimes[3], 4);
    EXPECT_EQ(s.state.runFeverTime, 0);
    seconds(1);
    EXPECT_EQ(s.text_time->getString(), "2");
    EXPECT_EQ(s.state.skillTimes[3], 3);
}

TEST_F(PlayTest, TheGameEndsOnTheTickThatShowsZero) {
    mainScene& s = startQuiet();
    // The coins are compared with what the player owned before, because the round's 7 are added to
    // that total.
    const int coinsBefore = Player->coin();
    s.state.time = 2;
    // The result view takes score, combo and coins when the game ends, so they are set before the
    // last tick.
    s.state.socre = 1200;
    s.state.maxcombo = 3;
    s.state.coin = 7;
    // The first tick goes from 2 to 1 and must not open the result; the second reaches 0 and opens
    // it at once.
    seconds(1);
    EXPECT_FALSE(s.resultWindow);
    seconds(1);
    EXPECT_EQ(s.text_time->getString(), "0");
    ASSERT_TRUE(s.resultWindow);
    EXPECT_EQ(s.resultWindow->score, 1200);
    EXPECT_EQ(s.resultWindow->combo, 3);
    EXPECT_EQ(s.resultWindow->coin, 7);
    EXPECT_EQ(Player->coin(), coinsBefore + 7);
    // isPause is also set at the end of the game, yet here the field keeps moving, unlike under
    // the pause window. Code that reads the flag has to tell the two apart.
    EXPECT_TRUE(s.state.isPause);
    EXPECT_EQ(s.PauseResume_pauseEntry, 0u);
    // After the end nothing is fired, the clock stays, and the field still runs.
    size_t live = s.ballControls.size();
    // At 100 a second the ball climbs from y 300 well past 320 in the three seconds below, which
    // proves that the physics still runs.
    auto ball = addBall(1, Vec2(100, 300), Vec2(0, 100));
    seconds(3);
    EXPECT_EQ(s.text_time->getString(), "0");
    EXPECT_LE(s.ballControls.size(), live + 1);
    EXPECT_GT(ball->getPositionY(), 320);
    // A ball swallowed after the end still scores on the field; the result keeps its values.
    addBall(1, s.whirlpools[0]->getPosition() - Vec2(0, 100), Vec2(0, 300));
    seconds(1);
    EXPECT_GT(s.state.socre, 1200);
    EXPECT_EQ(s.resultWindow->score, 1200);
}

TEST_F(PlayTest, BallsSwallowedAfterTheEndScoreButApplyNoSkill) {
    // Every special ball (types 9 to 16) and the 25th fever point, once the result view is open.
    for (int type : {9, 10, 11, 12, 13, 14, 15, 16, 1}) {
        SCOPED_TRACE(type);
        // Each type gets a new game, so no effect of one round can hide or cause a result in the
        // next.
        mainScene& s = startQuiet();
        s.state.time = 1;
        seconds(1);
        ASSERT_TRUE(s.isGameOver());
        // An ordinary ball applies a skill only by filling the fever bar, so the bar is left one
        // point short for it.
        if (type == 1) s.state.fever = mainScene::MAX_FEVER - 1;
        // These are copies taken after the game has ended, so any later difference comes from
        // addScore() alone.
        const auto times = s.state.skillTimes;
        const double before = s.state.socre;
        const size_t musicBefore = sound->music.size();
        // The direct call leaves out the contact and tests the scoring rule by itself.
        s.addScore(type);
        EXPECT_GT(s.state.socre, before) << "the display still counts it";
        EXPECT_EQ(s.state.time, 0);
        EXPECT_EQ(s.state.runFeverTime, 0);
        EXPECT_EQ(s.state.scoreTimes, 1);
        EXPECT_EQ(s.state.skillTimes, times);
        EXPECT_FALSE(s.state.useQuickShoot);
        for (auto& wall : s.wallControls)
            EXPECT_FALSE(wall);
        EXPECT_FALSE(s.whirlpools[1]);
        EXPECT_FALSE(s.whirlpools[0]->effect);
        EXPECT_EQ(sound->music.size(), musicBefore) << "no fever music";
        EXPECT_EQ(effectCount("res/sound/item.mp3"), 0);
        // Two more seconds show that nothing has set the clock going again.
        seconds(2);
        EXPECT_EQ(s.text_time->getString(), "0");
    }
}

TEST_F(PlayTest, PauseFreezesTheFieldButNotTheCannons) {
    mainScene& s = start();
    // Actions of the field in progress: walls sliding in, the points pop-up on show.
    app.step(15);
    // The slide takes about a second, so five frames later the walls are still on their way when
    // the pause comes.
    s.addWall(2);
    s.createScoreFont(100);
    app.step(5);
    // The locked pointer keeps the ball alive, so its position can be compared across the pause.
    auto ball = s.ballControls.front().lock();
    ASSERT_TRUE(ball);
    const Vec2 at = ball->getPosition();
    const int counter = s.state.shootCounter;
    const size_t live = s.ballControls.size();
    // Both values are chosen to run out during the six seconds of pause if they were counted: the
    // fever lasts 6 ticks and a combo drops after five.
    s.state.runFeverTime = 6;
    s.state.combocount = 4;
    auto pauseButton = s.jsonLayout->getWidgetByName("btn_Pause");
    // Converting the zero vector gives the button's anchor point in world coordinates, which is
    // where the tap goes.
    Vec2 p = pauseButton->convertToWorldSpaceAR(Vec2());
    app.tap(p.x, p.y);
    ASSERT_TRUE(s.pauseWindow);
    EXPECT_TRUE(s.state.isPause);
    const float swing = s.cannonTable[0]->getRotation();
    const Vec2 wallAt = s.wallControls[0]->getPosition();
    seconds(6);
    EXPECT_EQ(s.wallControls[0]->getPosition(), wallAt) << "the wall stands still";
    EXPECT_TRUE(s.fontLayout->isVisible()) << "the pop-up waits out the pause";
    EXPECT_EQ(ball->getPosition(), at);
    EXPECT_EQ(s.state.shootCounter, counter);
    EXPECT_EQ(s.ballControls.size(), live);
    // The clock has not ticked yet: the frames before the pause add up to less than a second.
    EXPECT_EQ(s.state.time, 60);
    EXPECT_EQ(s.state.runFeverTime, 6);
    EXPECT_EQ(s.state.combocount, 4);
    EXPECT_NE(s.cannonTable[0]->getRotation(), swing);

    // The event stands in for the window's continue button. The flag drops during the dispatch,
    // while the window is checked only after the next frames.
    s.pauseWindow->dispatchEvent(Event{"EVENT_CONTINUE", {}});
    EXPECT_FALSE(s.state.isPause);
    app.step(2);
    EXPECT_FALSE(s.pauseWindow);
    EXPECT_NE(ball->getPosition(), at);
    EXPECT_NE(s.wallControls[0]->getPosition(), wallAt) << "the wall slides on";
    // The first tick after the pause takes the fever from 6 to 5, and that fever in turn holds the
    // clock at 60.
    seconds(1);
    EXPECT_FALSE(s.fontLayout->isVisible());
    EXPECT_EQ(s.state.runFeverTime, 5);
    EXPECT_EQ(s.state.time, 60);
}

TEST_F(PlayTest, LeavingTheSceneStopsTheClockAndBringsBackTheMusic) {
    mainScene& s = start();
    seconds(1);
    app.show(display::newScene("elsewhere"));
    EXPECT_EQ(s.PauseResume_pauseEntry, 0u);
    ASSERT_FALSE(sound->music.empty());
    EXPECT_EQ(sound->music.back().path, "res/sound/background.mp3");
    EXPECT_TRUE(sound->music.back().loop);
    // The value is read after the switch and only has to stay the same, so the test does not
    // depend on how many ticks came before.
    const int t = s.state.time;
    seconds(2);
    EXPECT_EQ(s.state.time, t);
}
