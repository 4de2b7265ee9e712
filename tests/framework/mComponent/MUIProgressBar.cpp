// Progress bars: value cutting, sizing by direction and borders, the per-frame animations with their
// listener states and wrap-arounds, and the rich bar's glow and light.
#include "src/framework/mComponent/MUIProgressBar.h"

#include "common/FrameworkFixture.h"
#include "src/framework/display.h"
#include "src/framework/mComponent/MUIRichProgressBar.h"

#include <utility>
#include <vector>

using namespace engine;
using testing_support::FrameworkTest;

namespace {

using Change = std::pair<double, int>;

// Each test works on bars in a running scene, since the animations only move when the app steps
// frames. The listeners fill `changes` with value and state in the order they arrive and count
// arrivals in `completions`, so a test can compare both after stepping.
class ProgressBarTest : public FrameworkTest {
  protected:
    void SetUp() override {
        display::getFrameCache().addSpriteFramesWithFile("res/images/start.plist");
        scene = display::newScene("Bars");
        app.show(scene);
    }
    /// A 200 x 20 bar on the scene recording its listeners.
    MUIProgressBarPtr makeBar(int direction = 0) {
        auto bar = display::newProgress("start_progress_bar.png", "start_progress_bg.png", direction,
                                        Rect(25, 9, 34, 10), Rect(25, 9, 34, 10), Size(200, 20));
        // Both listeners write into the fixture through `this`, so one list serves whatever bars a
        // test makes.
        bar->addChangeListener([this](double v, int state) { changes.emplace_back(v, state); });
        bar->addLoadOverListener([this] { ++completions; });
        scene->addChild(bar);
        return bar;
    }
    // The bar is shown through a clipping node whose width is the visible part of the fill: on a
    // 200 wide bar, 25 percent gives 50.
    float clipWidth(const MUIProgressBarPtr& bar) const { return bar->m_pshade->getContentSize().width; }

    ScenePtr scene;
    std::vector<Change> changes;
    int completions = 0;
};

TEST_F(ProgressBarTest, ValuesAreCutToATenthAndClamped) {
    auto bar = makeBar();
    struct Case {
        double in, shown;
    };
    // 33.37 becomes 33.3, so the value is cut and not rounded. 16.2 and 0.7 already have one
    // decimal and must survive the cut, which binary fractions make easy to get wrong: 0.7 / 0.1
    // comes out just below 7.
    for (Case c : {Case{33.37, 33.3}, Case{150, 100}, Case{-5, 0}, Case{16.2, 16.2}, Case{0.7, 0.7}}) {
        SCOPED_TRACE(c.in);
        bar->setPercent(c.in);
        EXPECT_DOUBLE_EQ(bar->getPercent(), c.shown);
        // The clip follows the cut value and not the input: 33.37 shows 66.6 of 200. The tolerance
        // is there because sizes are floats.
        EXPECT_NEAR(clipWidth(bar), 200 * c.shown / 100, 1e-3);
    }
    // The loop leaves the bar at 0.7, so reading 0 afterwards proves that the missing value was
    // applied and not ignored.
    bar->setPercent(std::nullopt);
    EXPECT_EQ(bar->getPercent(), 0) << "a missing value counts as 0";
}

TEST_F(ProgressBarTest, SizeAndBordersShowTheBarFullUntilTheNextValue) {
    auto bar = makeBar();
    bar->setPercent(25);
    bar->setBorder(6, 6, 6, 7);
    // Setting the border widens the clip to the whole 200 although the stored percent stays 25.
    // Picture and value disagree until the next `setPercent`.
    EXPECT_FLOAT_EQ(clipWidth(bar), 200);
    EXPECT_EQ(bar->getPercent(), 25);
    // The background grows by the borders around the 200 x 20 fill: 200 + 6 + 6 = 212 and 20 + 6 +
    // 7 = 33. The clip then sits at the left and bottom borders, (6, 7).
    EXPECT_EQ(bar->bgSprite->getContentSize(), Size(212, 33));
    EXPECT_EQ(bar->m_pshade->getPosition(), Vec2(6, 7));
    // The same value again must not be skipped as unchanged, because this call is what brings the
    // clip back from 200 to 50.
    bar->setPercent(25);
    EXPECT_FLOAT_EQ(clipWidth(bar), 50);
    bar->setSize(Size(300, 20));
    EXPECT_FLOAT_EQ(clipWidth(bar), 300);
    EXPECT_EQ(bar->barSprite->getContentSize(), Size(300, 20));
}

TEST_F(ProgressBarTest, TurnedDirectionsGrowFromTheFarEdge) {
    auto bar = makeBar(1);
    bar->setBorder(6, 6, 6, 7);
    EXPECT_FLOAT_EQ(bar->m_pshade->getRotation(), 180);
    // The bounding box is measured in the parent's space with the rotation applied. At full size
    // the turned bar must cover the same area as an unturned one, x from 6 to 206 and y from 7 to
    // 27.
    Rect full = bar->m_pshade->getBoundingBox();
    EXPECT_NEAR(full.getMinX(), 6, 1e-3);
    EXPECT_NEAR(full.getMaxX(), 206, 1e-3);
    EXPECT_NEAR(full.getMinY(), 7, 1e-3);
    EXPECT_NEAR(full.getMaxY(), 27, 1e-3);
    // Half of 200 is 100, so the right edge stays at 206 and the left one moves to 106.
    bar->setPercent(50);
    Rect half = bar->m_pshade->getBoundingBox();
    EXPECT_NEAR(half.getMaxX(), 206, 1e-3) << "shrinks towards the right edge";
    EXPECT_NEAR(half.getMinX(), 106, 1e-3);

    // Direction 3 works along the height: half of 20 is 10, so the fill covers 17 to 27.
    bar->setDirection(3);
    bar->setPercent(50);
    Rect down = bar->m_pshade->getBoundingBox();
    EXPECT_NEAR(down.getMaxY(), 27, 1e-3) << "direction 3 shrinks towards the top";
    EXPECT_NEAR(down.getMinY(), 17, 1e-3);
    // Going back to an unturned direction has to undo both the rotation and the shifted position,
    // or the fill would lie outside its border.
    bar->setDirection(2);
    EXPECT_FLOAT_EQ(bar->m_pshade->getRotation(), 0);
    EXPECT_EQ(bar->m_pshade->getPosition(), Vec2(6, 7));
}

TEST_F(ProgressBarTest, RisingToAHigherValueStepsThenArrivesOnce) {
    auto bar = makeBar();
    bar->setPercent(20);
    // From 20 to 80 at 2 a frame takes 30 changes: 29 steps from 22 to 78, then 80. The last value
    // comes once, as the arrival, and not also as a step.
    bar->percentFrom(80);
    EXPECT_TRUE(changes.empty()) << "the first step shows on the next frame";
    // Ten frames more than the climb needs, so a change reported after the arrival would spoil the
    // count.
    app.step(40);
    ASSERT_EQ(changes.size(), 30u);
    for (int i = 0; i < 29; ++i) {
        EXPECT_DOUBLE_EQ(changes[size_t(i)].first, 22 + 2 * i);
        EXPECT_EQ(changes[size_t(i)].second, MUIProgressBar::STATE_STEP);
    }
    EXPECT_EQ(changes.back(), Change(80, MUIProgressBar::STATE_DONE));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(bar->isAnimating());
    EXPECT_FLOAT_EQ(clipWidth(bar), 160);
}

TEST_F(ProgressBarTest, RisingToALowerValueWrapsThroughTheFullBar) {
    auto bar = makeBar();
    bar->setPercent(80);
    // The target lies below the current value, so the bar climbs 82 to 98, reports 100 as wrapped,
    // climbs 2 to 18 and arrives at 20. That is 20 frames, well within the 60 stepped.
    bar->percentFrom(20);
    app.step(60);
    std::vector<double> wraps, dones;
    for (auto [v, s] : changes) {
        if (s == MUIProgressBar::STATE_WRAPPED) wraps.push_back(v);
        if (s == MUIProgressBar::STATE_DONE) dones.push_back(v);
    }
    EXPECT_EQ(wraps, std::vector<double>{100});
    EXPECT_EQ(dones, std::vector<double>{20});
    EXPECT_EQ(completions, 1) << "the wrap is no arrival";
    EXPECT_EQ(changes.front(), Change(82, MUIProgressBar::STATE_STEP));
    auto wrap = std::find(changes.begin(), changes.end(), Change(100, MUIProgressBar::STATE_WRAPPED));
    ASSERT_NE(wrap, changes.end());
    EXPECT_EQ(*(wrap + 1), Change(2, MUIProgressBar::STATE_STEP)) << "climbs again from 0";
    EXPECT_DOUBLE_EQ(bar->getPercent(), 20);
}

TEST_F(ProgressBarTest, ChangesThatNeedNoMovementReportAtOnceWithoutCompletion) {
    auto bar = makeBar();
    bar->setPercent(50);
    // The bar already stands at the target, so the arrival is reported inside the call, before any
    // frame. The list holds nothing else, which also shows that `setPercent` does not call the
    // change listener.
    bar->percentFrom(50, true, true);
    EXPECT_EQ(changes, (std::vector<Change>{{50, MUIProgressBar::STATE_DONE}}));
    bar->setPercent(30);
    bar->percentTo(30);
    EXPECT_EQ(changes.back(), Change(30, MUIProgressBar::STATE_DONE));
    // No animation may be left behind by either call: ten frames add no change, and the completion
    // listener stays silent.
    app.step(10);
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(bar->isAnimating());
}

TEST_F(ProgressBarTest, FallingWithAFullPassEmptiesThenFallsFromTheTop) {
    auto bar = makeBar();
    bar->setPercent(60);
    bar->setSpeed(10);
    // With 10 a frame the bar falls from 60 to 0, which carries the wrap state 2, and goes on from
    // the top with 90, 80 and the arrival at 70. The 100 it restarts from is not reported.
    bar->percentFrom(70, true, false);
    app.step(20);
    std::vector<Change> expected = {{50, 1}, {40, 1}, {30, 1}, {20, 1}, {10, 1},
                                    {0, 2},  {90, 1}, {80, 1}, {70, 0}};
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(completions, 1);
}

TEST_F(ProgressBarTest, PercentToStartsFromZeroAndANewChangeStopsTheRunningOne) {
    auto bar = makeBar();
    bar->setPercent(90);
    // `percentTo` drops the 90 on the bar and climbs from 0, so the first step is 2.
    bar->percentTo(10);
    app.step(1);
    EXPECT_EQ(changes.front(), Change(2, MUIProgressBar::STATE_STEP));
    bar->setPercent(40);
    app.step(10);
    EXPECT_EQ(changes.size(), 1u) << "setting a value from outside stops the animation";
    EXPECT_EQ(bar->getPercent(), 40);
    EXPECT_EQ(completions, 0);
}

TEST_F(ProgressBarTest, LeavingTheSceneStopsTheAnimationForGood) {
    auto bar = makeBar();
    bar->percentFrom(100);
    app.step(2);
    // The local pointer keeps the bar alive after it leaves the scene, so its state can still be
    // read. Leaving ends the animation without an arrival and lets go of the fill sprite.
    bar->removeFromParent();
    app.step(60);
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(bar->isAnimating());
    EXPECT_FALSE(bar->barSprite);
}

TEST_F(ProgressBarTest, ABarWithoutTextureRaisesOnlyInDebugMode) {
    // This bar is never given an image. Outside debug mode both calls return without effect and
    // the percent stays 0, while the debug flag turns the same two calls into exceptions.
    auto bar = std::make_shared<MUIProgressBar>();
    bar->setPercent(50);
    bar->percentFrom(50);
    EXPECT_EQ(bar->getPercent(), 0);
    DEBUG_TAG = true;
    EXPECT_THROW(bar->setPercent(50), DebugError);
    EXPECT_THROW(bar->percentFrom(50), DebugError);
    EXPECT_NO_THROW(bar->percentTo(50)) << "percentTo only logs";
}

TEST_F(ProgressBarTest, RichBarGlowFramesTheFillAndTheLightFollowsIt) {
    auto bar = MUIRichProgressBar::create("start_progress_bar.png", "start_progress_bg.png",
                                          "start_progress_bg.png", "start_progress_bar.png");
    bar->setSize(Size(224, 4));
    bar->setGrowScale9Rect(Rect(19, 17, 7, 2));
    bar->setGrowSize(Size(254, 36));
    bar->setInnerContainerPosition(Vec2(15, 16));
    scene->addChild(bar);
    // The light is stretched by scale, so its unscaled width is needed to work out the expected
    // factor below.
    float light = bar->lightNaturalWidth;
    ASSERT_GT(light, 0);

    // The glow is wider than the fill by 254 - 224 = 30. At 0 percent that would give 30, less
    // than the two 19 wide ends plus 1, so the minimum of 39 applies.
    bar->setPercent(0);
    EXPECT_FLOAT_EQ(bar->growbackground->getContentSize().width, 39) << "never below 2 x 19 + 1";
    EXPECT_FLOAT_EQ(bar->growbackground->getContentSize().height, 36);
    EXPECT_FALSE(bar->lightForeground->isVisible());
    bar->setPercent(100);
    EXPECT_FLOAT_EQ(bar->growbackground->getContentSize().width, 224 + 30);
    EXPECT_TRUE(bar->lightForeground->isVisible());
    EXPECT_FLOAT_EQ(bar->lightForeground->getScaleX(), (224 - 4) / light);

    // From 0 to 50 at 2 a frame takes 25 frames, so 30 are enough to arrive. The glow then
    // measures half of 224 plus 30, which is 142.
    bar->percentTo(50);
    app.step(30);
    EXPECT_FLOAT_EQ(bar->growbackground->getContentSize().width, 112 + 30) << "animations move the glow too";
    EXPECT_DOUBLE_EQ(bar->getPercent(), 50);
}

TEST_F(ProgressBarTest, TheTemplateBarIsTheSmallStretchedOne) {
    auto bar = MUIProgressBar::getSimple();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->muiwidth, 149);
    EXPECT_EQ(bar->muiheight, 22);
    EXPECT_EQ(bar->barSprite->getCapInsets().origin.x, 10);
}

} // namespace
