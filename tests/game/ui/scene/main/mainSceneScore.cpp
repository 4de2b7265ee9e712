// Scoring in the play scene: points under both multipliers, the combo and its timer, the points
// pop-up, fever points and the fever time from its start to its end.
#include "src/ui/scene/main/mainScene.h"

#include "QuietPlayFixture.h"
#include "engine/widgets/TextAtlas.h"

#include <cmath>

using namespace engine;
using testing_support::PlayTest;
using testing_support::QuietPlayTest;

namespace {
// Each test builds a play scene, calls its scoring methods directly and then reads both the
// numbers in its state and the widgets that show them. The state carries over from call to call
// within a test, so every expected score is a running total. Combo, pop-up and fever bar are
// looked up again after a change, because the scene removes or replaces them as it runs. Time
// moves in two ways: seconds() lets the game's one-second ticks pass, app.stepSeconds() plays
// animations.
std::shared_ptr<widgets::TextAtlas> comboNumber(const mainScene& s) {
    return std::dynamic_pointer_cast<widgets::TextAtlas>(s.jsonLayout->getChildByName("combonum"));
}
// A lookup by name hands back one child, so a leftover twin would go unnoticed; counting shows
// that the old display really left the panel.
int childrenNamed(const Node& parent, const std::string& name) {
    int n = 0;
    for (auto& child : parent.getChildren())
        n += child->getName() == name;
    return n;
}
// Needs s.fontLayout to exist, which is the case from the first clear on. A pop-up without a
// number widget gives an empty string, so the comparison fails instead of crashing.
std::string popUpNumber(const mainScene& s) {
    auto number = std::dynamic_pointer_cast<widgets::TextAtlas>(s.fontLayout->getChildByName("number"));
    return number ? number->getString() : "";
}
} // namespace

TEST_F(PlayTest, ClearsScoreUnderTheComboOfThePreviousClear) {
    mainScene& s = startQuiet();
    s.addScore(1);
    EXPECT_EQ(s.state.socre, 100);
    EXPECT_EQ(s.state.coin, 1);
    EXPECT_EQ(s.state.fever, 1);
    // One point of the 25 that start a fever time: 1 / 25 is 4 percent.
    EXPECT_FLOAT_EQ(s.feverBar->getPercent(), 4);
    EXPECT_EQ(s.state.combocount, 1);
    EXPECT_FALSE(comboNumber(s)) << "one clear is no combo";
    EXPECT_EQ(s.state.maxcombo, 0);

    // The second clear still scores at 1, then shows the combo and raises the multiplier.
    s.addScore(1);
    EXPECT_EQ(s.state.socre, 200);
    ASSERT_TRUE(comboNumber(s));
    EXPECT_EQ(comboNumber(s)->getString(), "2");
    // The multiplier rises after the points are added, so the second clear still brought 100 and
    // the third is the first to use 1.1.
    EXPECT_DOUBLE_EQ(s.state.comboScoreTime, 1.1);
    EXPECT_EQ(s.state.maxcombo, 2);

    // 100 x 1.1 is 110.00000000000001 in real arithmetic; the display rounds.
    s.addScore(1);
    EXPECT_NEAR(s.state.socre, 310, 1e-9);
    EXPECT_EQ(s.text_score->getString(), "310");
    for (int clear = 4; clear <= 11; ++clear)
        s.addScore(1);
    EXPECT_DOUBLE_EQ(s.state.comboScoreTime, 1.2) << "the 11th clear raises the multiplier";
    // Clears 3 to 11 are nine clears at 1.1: 200 + 9 x 110 = 1190. The 11th raises the multiplier
    // only after its own points.
    EXPECT_NEAR(s.state.socre, 100 + 100 + 9 * 110, 1e-6);
    // A ball of type 2 is worth 200, now at 1.2: 240, so 1190 becomes 1430. It still brings one
    // coin, which makes 12 coins for 12 clears.
    s.addScore(2);
    EXPECT_NEAR(s.state.socre, 1190 + 240, 1e-6);
    EXPECT_EQ(s.text_score->getString(), "1430");
    EXPECT_EQ(s.state.maxcombo, 12);
    EXPECT_EQ(s.state.coin, 12);
    // The streamed front() is evaluated only when the check fails, so it does not touch an empty
    // list.
    EXPECT_TRUE(app.warnings().empty()) << app.warnings().front();
}

TEST_F(PlayTest, TheComboDisplayPicksItsSetGrowsFadesAndMakesWayForTheNext) {
    mainScene& s = startQuiet();
    const float h = UI_VSIZE.h;
    // The count is set by hand to reach the border between two image sets without fifty clears: 50
    // still takes set 01, 51 takes set 02.
    s.state.combocount = 50;
    s.createCombo();
    // Holding the shared pointer keeps the number alive after the scene drops it, so its parent
    // can still be asked for below.
    auto first = comboNumber(s);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getInspectFrame(), "res/images/bmpfont/font_combo_num_01.png");
    auto label = s.jsonLayout->getChildByName("combolabel");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getInspectFrame(), "res/images/bmpfont/font_combo_text_01.png");
    EXPECT_EQ(first->getPosition(), Vec2(170, h / 2 + 95));
    EXPECT_EQ(label->getPosition(), Vec2(410, h / 2 + 100));
    EXPECT_EQ(first->getLocalZOrder(), 2);
    EXPECT_EQ(label->getLocalZOrder(), 2);
    app.stepSeconds(0.2);
    EXPECT_NEAR(first->getScale(), 2, 0.05);

    // The next combo replaces both at once, mid-animation, with the next set from 51.
    s.state.combocount = 51;
    s.createCombo();
    EXPECT_FALSE(first->getParent());
    EXPECT_EQ(childrenNamed(*s.jsonLayout, "combonum"), 1);
    EXPECT_EQ(childrenNamed(*s.jsonLayout, "combolabel"), 1);
    auto second = comboNumber(s);
    EXPECT_EQ(second->getString(), "51");
    EXPECT_EQ(second->getInspectFrame(), "res/images/bmpfont/font_combo_num_02.png");
    EXPECT_EQ(s.jsonLayout->getChildByName("combolabel")->getInspectFrame(),
              "res/images/bmpfont/font_combo_text_02.png");
    // The samples lie 0.4, 0.7 and 1.05 seconds after the second display began: back at normal
    // size, fading but still attached, then removed.
    app.stepSeconds(0.4);
    EXPECT_NEAR(second->getScale(), 1, 0.05);
    app.stepSeconds(0.3);
    EXPECT_LT(second->getOpacity(), 255);
    EXPECT_TRUE(second->getParent());
    app.stepSeconds(0.35);
    EXPECT_FALSE(comboNumber(s));
    EXPECT_FALSE(s.jsonLayout->getChildByName("combolabel"));
    // createCombo() was called without any addScore(), and the best combo still follows the count.
    EXPECT_EQ(s.state.maxcombo, 51);
    EXPECT_TRUE(app.warnings().empty()) << app.warnings().front();
}

TEST_F(PlayTest, ThePointsPopUpShowsOneSecondAndRestartsOnTheNextClear) {
    mainScene& s = startQuiet();
    // The pop-up is not built with the scene; the first clear creates it, and later clears reuse
    // or refill it.
    EXPECT_FALSE(s.fontLayout);
    s.addScore(1);
    ASSERT_TRUE(s.fontLayout);
    EXPECT_EQ(s.fontLayout->getParent(), &s) << "above the panel";
    EXPECT_EQ(s.fontLayout->getPosition(), Vec2(280, UI_VSIZE.h / 2));
    EXPECT_TRUE(s.fontLayout->isVisible());
    EXPECT_EQ(popUpNumber(s), "100");
    app.stepSeconds(0.5);
    s.addScore(2);
    EXPECT_EQ(popUpNumber(s), "200");
    // This is 1.2 seconds after the first clear but 0.7 after the second, so only a restarted
    // second keeps the pop-up visible. The next 0.4 takes it to 1.1 and hides it.
    app.stepSeconds(0.7);
    EXPECT_TRUE(s.fontLayout->isVisible()) << "the second clear restarted the second";
    app.stepSeconds(0.4);
    EXPECT_FALSE(s.fontLayout->isVisible());
    // A fractional result shows its nearest whole number.
    s.state.scoreTimes = 1.1;
    // Third clear, so the combo multiplier is already 1.1: 300 x 1.1 x 1.1 = 363.
    s.addScore(3);
    EXPECT_EQ(popUpNumber(s), "363");
    EXPECT_TRUE(s.fontLayout->isVisible());
}

TEST_F(PlayTest, TheComboDropsFiveTicksAfterItsLastDisplayNotAfterALoneClear) {
    mainScene& s = startQuiet();
    s.addScore(1);
    // The second clear shows the combo and thereby starts the timer; a first clear alone does not.
    s.addScore(1);
    seconds(4);
    EXPECT_EQ(s.state.combocount, 2);
    s.addScore(1);
    EXPECT_EQ(s.state.combocount, 3) << "a combo display restarts the five ticks";
    seconds(4);
    EXPECT_EQ(s.state.combocount, 3);
    seconds(1);
    EXPECT_EQ(s.state.combocount, 0);
    EXPECT_EQ(s.state.comboScoreTime, 1);
    // The first clear after the drop starts no timer: the running one drops it two ticks later.
    seconds(3);
    // The timer goes on repeating after a drop. Three ticks of its next round have passed, so this
    // lone clear lives for the remaining two.
    s.addScore(1);
    seconds(2);
    EXPECT_EQ(s.state.combocount, 0);
    EXPECT_EQ(s.state.maxcombo, 3);
    // While paused the timer stands.
    s.addScore(1);
    s.addScore(1);
    s.pauseGame();
    // Six ticks would be enough to drop the combo if the timer ran.
    seconds(6);
    EXPECT_EQ(s.state.combocount, 2);
}

namespace {
class FeverTest : public QuietPlayTest, public ::testing::WithParamInterface<int> {
  protected:
    FeverTest() : QuietPlayTest(GetParam()) {}
};
} // namespace

// The 25th fever point: the ball is scored first, then the fever time changes the field for ten
// ticks during which the clock stands, and its end puts everything back.
TEST_P(FeverTest, TheTwentyFifthPointStartsAFeverTimeAndItsEndRestoresTheGame) {
    const bool tall = GetParam() == 1136;
    mainScene& s = quiet();
    const Vec2 barAt = s.feverBar->getPosition();
    // addfever() fills the bar without scoring, so score and combo are still untouched when the
    // clear below brings the 25th point.
    for (int i = 0; i < 24; ++i)
        s.addfever(1);
    EXPECT_FLOAT_EQ(s.feverBar->getPercent(), 96);
    EXPECT_EQ(s.state.runFeverTime, 0);

    s.addScore(1);
    EXPECT_EQ(s.state.socre, 100) << "scored before the fever doubles the points";
    EXPECT_EQ(s.state.fever, 25);
    EXPECT_EQ(s.state.runFeverTime, mainScene::FEVER_TIME);
    EXPECT_EQ(s.state.scoreTimes, 2);
    EXPECT_DOUBLE_EQ(s.state.frietime, 0.4);
    // A slot in the whirlpool list may be empty; slot 0 must be filled, as it is dereferenced
    // below.
    for (auto& pool : s.whirlpools)
        EXPECT_TRUE(!pool || pool->effect);
    EXPECT_NEAR(PlayTest::bodyRadius(*s.whirlpools[0]), 108.8, 1e-3);
    for (auto& wall : s.wallControls)
        EXPECT_TRUE(wall);
    EXPECT_EQ(sound->music.back().path, "res/sound/fever.mp3");
    EXPECT_TRUE(sound->music.back().loop);
    EXPECT_EQ(s.jsonLayout->getBackGroundImageName(),
              tall ? "res/images/main_fever_bg_1136.jpg" : "res/images/main_fever_bg.jpg");
    EXPECT_FALSE(s.feverBar->isVisible());
    ASSERT_TRUE(s.feverShowBar);
    EXPECT_EQ(s.jsonLayout->getChildByName("feverShowBar"), s.feverShowBar);
    EXPECT_EQ(s.feverShowBar->getLocalZOrder(), 3);
    EXPECT_EQ(s.feverShowBar->getPosition(), barAt);
    EXPECT_EQ(s.feverShowBar->getPercent(), 100);
    holdFire();

    // Fever points do not grow in fever time; the combo and the score do, doubled.
    s.addScore(1);
    // The second clear is worth 100 x 2 with the combo multiplier still at 1: 100 + 200 = 300.
    EXPECT_EQ(s.state.socre, 300);
    EXPECT_EQ(s.state.fever, 25);
    seconds(1);
    // The bar drains a tenth of its length per tick, since the fever time lasts ten ticks.
    EXPECT_NEAR(s.feverShowBar->getPercent(), 90, 1e-3);
    EXPECT_EQ(s.text_time->getString(), "60");
    // Nine ticks have passed in all, so one is left and the clock still reads 60. Stopping here
    // shows that the tenth tick, not an earlier one, ends the fever.
    seconds(8);
    EXPECT_EQ(s.state.runFeverTime, 1);
    EXPECT_EQ(s.state.time, 60);

    seconds(1);
    EXPECT_EQ(s.state.runFeverTime, 0);
    EXPECT_EQ(s.state.fever, 0);
    EXPECT_EQ(s.feverBar->getPercent(), 0);
    EXPECT_TRUE(s.feverBar->isVisible());
    EXPECT_FALSE(s.feverShowBar);
    EXPECT_FALSE(s.jsonLayout->getChildByName("feverShowBar"));
    EXPECT_EQ(s.state.scoreTimes, 1);
    EXPECT_DOUBLE_EQ(s.state.frietime, 0.6);
    EXPECT_FALSE(s.whirlpools[0]->effect);
    EXPECT_NEAR(PlayTest::bodyRadius(*s.whirlpools[0]), 56.25, 1e-3);
    for (auto& wall : s.wallControls)
        EXPECT_FALSE(wall);
    EXPECT_EQ(sound->music.back().path, "res/sound/fight.mp3");
    EXPECT_TRUE(sound->music.back().loop);
    EXPECT_EQ(s.jsonLayout->getBackGroundImageName(),
              tall ? "res/images/main_bg_1136.jpg" : "res/images/main_bg.jpg");
    holdFire();
    seconds(1);
    // The first tick after the fever takes the clock from 60 to 59, so the ten fever ticks cost no
    // playing time.
    EXPECT_EQ(s.text_time->getString(), "59");
    // The bar fills again from nothing.
    s.addScore(1);
    EXPECT_EQ(s.state.fever, 1);
    EXPECT_FLOAT_EQ(s.feverBar->getPercent(), 4);
    EXPECT_TRUE(app.warnings().empty()) << app.warnings().front();
}
INSTANTIATE_TEST_SUITE_P(Heights, FeverTest, ::testing::Values(960, 1136));

TEST_F(QuietPlayTest, AFeverBallScoresItsPointsBeforeItsFeverStarts) {
    mainScene& s = quiet();
    s.addScore(9);
    EXPECT_DOUBLE_EQ(s.state.frietime, 0.4);
    holdFire();
    EXPECT_EQ(s.state.socre, 10000);
    EXPECT_EQ(s.state.runFeverTime, mainScene::FEVER_TIME);
    EXPECT_EQ(s.state.scoreTimes, 2);
    // The ball adds its own fever point before the fever starts; the end of the fever then clears
    // it along with the rest.
    EXPECT_EQ(s.state.fever, 1) << "the bar keeps its count through this fever";
    EXPECT_EQ(effectCount("res/sound/item.mp3"), 1);
    // A second fever ball within the fever starts nothing new.
    s.addScore(9);
    // Starting a second fever on top would have made this 4.
    EXPECT_EQ(s.state.scoreTimes, 2);
    seconds(10);
    EXPECT_EQ(s.state.runFeverTime, 0);
    EXPECT_EQ(s.state.fever, 0);
}

TEST_F(QuietPlayTest, PauseHoldsTheFeverDrain) {
    mainScene& s = quiet();
    s.addFerverTime();
    holdFire();
    seconds(2);
    // Kept as an exact value, so that even a slight drain during the pause would show.
    const float drained = s.feverShowBar->getPercent();
    EXPECT_NEAR(drained, 80, 1e-3);
    s.pauseGame();
    seconds(3);
    EXPECT_EQ(s.feverShowBar->getPercent(), drained);
    EXPECT_EQ(s.state.runFeverTime, 8);
    s.continueGame();
    seconds(1);
    EXPECT_NEAR(s.feverShowBar->getPercent(), 70, 1e-3);
}

// The score multiplier through score props and fever times, in either order.
TEST_F(QuietPlayTest, ScorePropsAndFeverTimesCombineTheirMultipliers) {
    mainScene& s = quiet();
    // Prop 5 doubles the points for twenty ticks: ten pass under the fever, which makes 2 x 2 = 4,
    // and ten after it.
    s.userProp(5);
    EXPECT_EQ(s.state.scoreTimes, 2);
    s.addFerverTime();
    holdFire();
    EXPECT_EQ(s.state.scoreTimes, 4);
    seconds(10);
    holdFire();
    EXPECT_EQ(s.state.scoreTimes, 2) << "the fever is over, the prop still runs";
    seconds(10);
    EXPECT_EQ(s.state.scoreTimes, 1);

    s.addFerverTime();
    holdFire();
    s.userProp(5);
    // The order matters: used during a fever, the prop multiplies by 4, so 2 x 4 = 8. The fever's
    // end takes back its own factor of 2 and leaves 4 until the prop runs out.
    EXPECT_EQ(s.state.scoreTimes, 8);
    seconds(10);
    holdFire();
    EXPECT_EQ(s.state.scoreTimes, 4);
    seconds(10);
    EXPECT_EQ(s.state.scoreTimes, 1);
    EXPECT_FALSE(s.state.useSocreAddTime);

    s.userProp(5);
    s.userProp(6);
    // Prop 6 triples on top of prop 5: 2 x 3 = 6. The type 3 ball below is the first clear of this
    // test, so it scores 300 x 6 = 1800 with no combo factor.
    EXPECT_EQ(s.state.scoreTimes, 6);
    s.addScore(3);
    EXPECT_EQ(s.state.socre, 1800);
}
