// The pop-up view base: backdrop, touch blocking, close by touch, re-showing, the game's panel on it.
#include "src/framework/mComponent/baseShowView.h"
#include "common/FrameworkFixture.h"
#include "src/framework/display.h"
#include "src/framework/mComponent/EventProtocol.h"

using namespace engine;
using testing_support::FrameworkTest;

namespace {

// Counts how often the base calls its two hooks and makes `addPanel` callable from the tests.
// Adding `EventProtocol` gives the view listeners that belong to it and not to its backdrop.
class CountingView : public baseShowView, public EventProtocol {
  public:
    int inits = 0, exits = 0;
    using baseShowView::addPanel;
    void init() override { ++inits; }
    void onExit() override { ++exits; }
};

// Puts a touchable layout of 640 x 960 under the view. Its counter tells whether a tap got past
// the backdrop, since it rises only when a touch ends on the layout.
class BaseShowViewTest : public FrameworkTest {
  protected:
    void SetUp() override {
        scene = display::newScene("Under");
        app.show(scene);
        under = display::newLayout();
        under->setContentSize(Size(640, 960));
        under->setTouchEnabled(true);
        under->addTouchEventListener([this](widgets::Widget*, widgets::TouchEventType t) {
            if (t == widgets::TouchEventType::Ended) ++underTaps;
        });
        scene->addChild(under);
        app.step();
    }
    ScenePtr scene;
    widgets::LayoutPtr under;
    int underTaps = 0;
};

TEST_F(BaseShowViewTest, ShowingDimsTheSceneAndTakesEveryTouch) {
    auto view = std::make_shared<CountingView>();
    view->show();
    ASSERT_TRUE(view->basepanel);
    EXPECT_EQ(view->basepanel->getParent(), scene.get());
    EXPECT_EQ(view->basepanel->getLocalZOrder(), 550);
    EXPECT_EQ(view->basepanel->getBackGroundColorOpacity(), 200);
    EXPECT_EQ(view->inits, 1);
    // The pop overshoots: after 6 frames the backdrop is near 1.1 times its size, and by frame 13
    // it is back at 1.
    app.step(6);
    EXPECT_NEAR(view->basepanel->getScale(), 1.1f, 0.01f);
    app.step(7);
    EXPECT_FLOAT_EQ(view->basepanel->getScale(), 1.0f);
    app.tap(100, 100);
    app.step();
    EXPECT_EQ(underTaps, 0);
    EXPECT_EQ(view->exits, 0) << "without isTouchClose the backdrop only blocks";
    EXPECT_TRUE(view->basepanel->getParent());
}

TEST_F(BaseShowViewTest, TouchCloseClosesThenCallsOnExit) {
    auto view = std::make_shared<CountingView>();
    view->show(true);
    // Waits out the 13 frames of the pop, so that the tap meets a backdrop at rest.
    app.step(15);
    app.tap(320, 480);
    // `onExit` has run by the end of the tap, while the backdrop is still to be removed during the
    // next frames.
    EXPECT_EQ(view->exits, 1);
    app.step(8);
    // The view keeps its pointer to the backdrop after closing, so the missing parent is what
    // shows that it is gone.
    EXPECT_FALSE(view->basepanel->getParent());
    app.tap(320, 480);
    EXPECT_EQ(underTaps, 1) << "once the backdrop is gone the scene takes touches again";
}

TEST_F(BaseShowViewTest, CloseDuringThePopAnimationStillRemovesTheBackdrop) {
    auto view = std::make_shared<CountingView>();
    view->show();
    // Three frames are in the middle of the pop, so closing has to win over an animation that is
    // still changing the scale.
    app.step(3);
    view->close();
    app.step(7);
    EXPECT_FALSE(view->basepanel->getParent());
    EXPECT_EQ(view->exits, 0) << "close alone never calls onExit";
}

TEST_F(BaseShowViewTest, ShowingAgainBuildsAFreshBackdropAndKeepsListeners) {
    auto view = std::make_shared<CountingView>();
    int heard = 0;
    view->addEventListener("EVENT_CONTINUE", [&](const Event&) { ++heard; });
    view->show();
    // Keeping the first backdrop alive means its address cannot be used again, so the comparison
    // below really tells two objects apart.
    auto first = view->basepanel;
    view->close();
    app.step(10);
    view->show();
    EXPECT_NE(view->basepanel, first);
    EXPECT_EQ(view->inits, 2);
    // The listener was added before the first showing and must still hear events after the second.
    // The other event name must not reach it, so the count stays at 1.
    view->dispatchEvent(Event{"EVENT_CONTINUE", {}});
    view->dispatchEvent(Event{"EVENT_OTHER", {}});
    EXPECT_EQ(heard, 1);
}

TEST_F(BaseShowViewTest, ShowingTwiceLeavesOneBackdropThatCloseRemoves) {
    auto view = std::make_shared<CountingView>();
    view->show();
    auto first = view->basepanel;
    app.step(3);
    // Showing a view that is already open changes nothing: same backdrop, and no second `init`.
    view->show();
    EXPECT_EQ(view->basepanel, first);
    EXPECT_EQ(view->inits, 1);
    view->close();
    app.step(10);
    // Backdrops are counted in the scene by their order of 550, because one the view had lost
    // track of could not be found through `basepanel`.
    size_t backdrops = 0;
    for (const auto& c : scene->getChildren())
        if (c->getLocalZOrder() == 550) ++backdrops;
    EXPECT_EQ(backdrops, 0u);
    app.tap(100, 100);
    EXPECT_EQ(underTaps, 1) << "no orphan backdrop eats the touch";
    // Shown again while the close still shrinks it: a fresh showing, and the old backdrop goes.
    view->show();
    view->close();
    app.step(2);
    // Two frames into the shrinking, this showing must start afresh, which makes three `init`
    // calls in all. Ten frames later exactly one backdrop may remain: the old one is removed, and
    // its closing must not take the new one along.
    view->show();
    EXPECT_EQ(view->inits, 3);
    app.step(10);
    backdrops = 0;
    for (const auto& c : scene->getChildren())
        if (c->getLocalZOrder() == 550) ++backdrops;
    EXPECT_EQ(backdrops, 1u);
}

TEST_F(BaseShowViewTest, TheGamesPanelIsCentredOnTheBackdrop) {
    services->panels["Pause_Panel"] = "res/Pause_Panel.json";
    auto view = std::make_shared<CountingView>();
    EXPECT_EQ(view->addPanel("Pause_Panel"), nullptr) << "no backdrop before showing";
    view->show();
    auto panel = view->addPanel("Pause_Panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getParent(), view->basepanel.get());
    EXPECT_EQ(panel->getContentSize(), Size(520, 620));
    // The panel is placed by its lower left corner: (640 - 520) / 2 = 60 and (960 - 620) / 2 =
    // 170.
    EXPECT_EQ(panel->getPosition(), Vec2((640 - 520) / 2, (960 - 620) / 2));
    EXPECT_EQ(view->addPanel("No_Panel"), nullptr);
    // The unknown name returned null and also left nothing behind on the backdrop.
    EXPECT_EQ(view->basepanel->getChildrenCount(), 1u);
}

// Uses the plain fixture, because the one above shows a scene in its `SetUp`. Without a scene
// neither the backdrop is built nor `init` called.
TEST_F(FrameworkTest, WithoutARunningSceneNothingIsShown) {
    auto view = std::make_shared<CountingView>();
    view->show();
    EXPECT_FALSE(view->basepanel);
    EXPECT_EQ(view->inits, 0);
}

} // namespace
