// The window stack: opening, bringing back, hiding what lies below, quitting under the screen mask,
// closing all, and scene switches.
#include "src/framework/WindowManager.h"
#include "common/FrameworkFixture.h"
#include "src/framework/ScreenMask.h"
#include "src/framework/display.h"
#include "src/framework/nodes/SceneExtend.h"

#include <map>

namespace {

/// A window that counts what the stack asks of it.
struct CountingWindow : BaseWindow {
    // The flag is the other way round in the window: upvisible true lets what lies below stay
    // visible.
    explicit CountingWindow(bool hidesBelow) { upvisible = !hidesBelow; }
    int initviews = 0;
    int exits = 0;
    // The arguments of each refreshview call, in order, so that a test can check both how often
    // and with what a window was refreshed.
    std::vector<std::vector<Value>> refreshes;
    void initview() override { ++initviews; }
    void refreshview(const std::vector<Value>& args) override { refreshes.push_back(args); }
    void exitClickListener() override { ++exits; }
};

class WindowStackTest : public testing_support::FrameworkTest {
  protected:
    // The windows and the scene must be registered before they are asked for by name. The scene is
    // entered through the scene service, the ordinary way in, and one frame is stepped before a
    // test begins.
    WindowStackTest() {
        initWindowManager();
        // The lambda takes copies of key and hides under new names, because a structured binding
        // cannot be captured directly before C++20. The copies also have to outlive this loop,
        // since the windows are made later.
        for (auto [key, hides] : {std::pair{"A", false}, {"B", false}, {"Opaque", true}})
            WindowManager::registerWindow(
                key, [this, key = std::string(key), hides = hides](const std::vector<Value>&) {
                    auto w = std::make_shared<CountingWindow>(hides);
                    made[key].push_back(w);
                    return w;
                });
        display::registerScene("WindowHost",
                               [](const std::vector<Value>&) { return display::newScene("WindowHost"); });
        display::enterScene("WindowHost");
        app.step(1);
    }
    // The stack and the order counter are static and would carry over into the next test, whose
    // checks expect the order to start at 500.
    ~WindowStackTest() override {
        WindowManager::removeAll();
        BaseWindow::order = BaseWindow::BASE_ORDER;
    }
    // Asks the running scene anew each time, because a scene switch brings another layer. The
    // running scene must be a SceneExtendBase, as the cast result is used unchecked.
    engine::Layer* uiLayer() {
        return dynamic_cast<SceneExtendBase*>(display::getRunningScene())->_uiLayer.get();
    }
    // The index counts the windows made under a key, oldest first. A window that was never made
    // makes at throw, which fails the test.
    std::shared_ptr<CountingWindow> window(const std::string& key, size_t i = 0) { return made[key].at(i); }

    // Holds every window that was made, including those that have quit, so that their parent and
    // counters can still be read afterwards.
    std::map<std::string, std::vector<std::shared_ptr<CountingWindow>>> made;
};

TEST_F(WindowStackTest, AWindowFadesInOnTopOfTheSceneWithRisingOrder) {
    display::showWindow("A");
    display::showWindow("B");
    ASSERT_EQ(WindowManager::length(), 2u);
    auto a = window("A"), b = window("B");
    EXPECT_EQ(a->getScene(), display::getRunningScene());
    EXPECT_EQ(a->getLocalZOrder(), 500);
    EXPECT_EQ(b->getLocalZOrder(), 501);
    // Each show uses the current order and raises it by one: A takes 500, B takes 501, and 502 is
    // ready for the next.
    EXPECT_EQ(BaseWindow::order, 502);
    EXPECT_EQ(a->getOpacity(), 0);
    EXPECT_EQ(a->getPosition(), engine::Vec2(UI_VSIZE.w / 2, UI_VSIZE.h / 2));
    ASSERT_NE(a->getChildByName("__mask"), nullptr);
    // The window stands at the centre of the screen, so the mask goes back by half a screen each
    // way to start at the screen's corner.
    EXPECT_EQ(a->__mask->getPosition(), engine::Vec2(-UI_VSIZE.w / 2, -UI_VSIZE.h / 2));
    // initview waits for the fade-in to end; the 0.25 s stepped next take the count to 1.
    EXPECT_EQ(a->initviews, 0);
    app.stepSeconds(0.25);
    EXPECT_EQ(a->getOpacity(), 255);
    EXPECT_EQ(a->initviews, 1);
    EXPECT_EQ(WindowManager::getRunningWindow(), b);
    EXPECT_EQ(WindowManager::getScendWindow(), a);
}

TEST_F(WindowStackTest, ShowingAnOpenWindowBringsItBackInsteadOfMakingANewOne) {
    display::showWindow("A");
    display::showWindow("B");
    display::showWindow("B", {Value(1)});
    auto a = window("A"), b = window("B");
    ASSERT_EQ(b->refreshes.size(), 1u) << "the top window is only refreshed";
    EXPECT_EQ(b->refreshes[0], std::vector<Value>{Value(1)});
    // B keeps its place at 501 although the call still raised the counter from 502 to 503.
    EXPECT_EQ(b->getLocalZOrder(), 501);
    EXPECT_EQ(BaseWindow::order, 503);

    // Hidden by hand, so that the check below proves that bringing a window back also shows it.
    a->setVisible(false);
    display::showWindow("A", {Value("again")});
    EXPECT_EQ(made["A"].size(), 1u);
    EXPECT_EQ(WindowManager::getRunningWindow(), a);
    // Coming back from below the top gives A the next free order, 503, which puts it above B at
    // 501.
    EXPECT_EQ(a->getLocalZOrder(), 503);
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->refreshes.size(), 1u);
    EXPECT_EQ(WindowManager::length(), 2u);
}

TEST_F(WindowStackTest, AnOpaqueWindowHidesWhatLiesBelowUntilItQuits) {
    display::showWindow("Opaque");
    auto first = window("Opaque");
    app.stepSeconds(0.1);
    EXPECT_TRUE(uiLayer()->isVisible()) << "hidden only once the fade-in ends";
    // Together with the 0.1 s above this makes 0.25 s, enough for the fade-in to end.
    app.stepSeconds(0.15);
    EXPECT_FALSE(uiLayer()->isVisible());

    display::showWindow("A");
    auto a = window("A");
    app.stepSeconds(0.25);
    EXPECT_TRUE(first->isVisible()) << "A lets what lies below show";
    WindowManager::checkAndSwitch("Opaque");
    first->executQuit();
    EXPECT_TRUE(a->isVisible());
    app.stepSeconds(0.3);
    EXPECT_EQ(first->getParent(), nullptr);

    // The first one has quit and is off the stack, so this makes a second window, which is index 1
    // in the list.
    display::showWindow("Opaque");
    auto second = window("Opaque", 1);
    app.stepSeconds(0.25);
    EXPECT_FALSE(a->isVisible());
    second->executQuit();
    // No frame has been stepped since the quit: what lay below shows at once, while the window
    // above it is still fading.
    EXPECT_TRUE(a->isVisible());
}

TEST_F(WindowStackTest, NoTouchGetsBelowAWindowFadingOut) {
    int touches = 0;
    auto below = display::newLayout();
    below->setContentSize(engine::Size(UI_VSIZE.w, UI_VSIZE.h));
    below->setTouchEnabled(true);
    below->addTouchEventListener(
        [&](engine::widgets::Widget*, engine::widgets::TouchEventType) { ++touches; });
    uiLayer()->addChild(below);
    display::showWindow("A");
    auto a = window("A");
    app.stepSeconds(0.25);
    a->executQuit();
    // The window leaves the stack as soon as it is told to quit, though it stays in the scene
    // until its fade-out ends.
    EXPECT_EQ(WindowManager::length(), 0u);
    EXPECT_EQ(BaseWindow::order, 500) << "order falls at once";
    ASSERT_NE(ScreenMask::current(), nullptr);
    // An order of 800 lies above the windows, which start at 500.
    EXPECT_EQ(ScreenMask::current()->getLocalZOrder(), 800);
    a->__mask->setTouchEnabled(false); // only the screen mask stands in the way now
    // Two frames are far too short for the fade-out to end, so the tap falls while the window is
    // still leaving.
    app.step(2);
    app.tap(320, 480);
    EXPECT_EQ(touches, 0);
    app.stepSeconds(0.25);
    EXPECT_EQ(ScreenMask::current(), nullptr);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(a->exits, 1);
    app.tap(320, 480);
    EXPECT_GT(touches, 0);
}

TEST_F(WindowStackTest, ClosingAllLeavesAnEmptyStackAndAVisibleUiLayer) {
    display::showWindow("Opaque");
    display::showWindow("A");
    app.stepSeconds(0.25);
    // Unlike a single quit, this needs no frames: the checks below find both windows already out
    // of the scene.
    WindowManager::clsoeAllWindow();
    EXPECT_EQ(WindowManager::length(), 0u);
    EXPECT_EQ(WindowManager::getRunningWindow(), nullptr);
    EXPECT_TRUE(uiLayer()->isVisible());
    EXPECT_EQ(BaseWindow::order, 500);
    EXPECT_EQ(window("Opaque")->getParent(), nullptr);
    EXPECT_EQ(window("A")->getParent(), nullptr);
}

TEST_F(WindowStackTest, TheStackStartsEmptyInEveryNewScene) {
    display::showWindow("A");
    display::showWindow("B");
    display::enterScene("WindowHost");
    // Checked before the frame is stepped, since entering a scene must empty the stack at once.
    EXPECT_EQ(WindowManager::length(), 0u);
    app.step(1);
    display::showWindow("A");
    EXPECT_EQ(made["A"].size(), 2u) << "a new scene gets a new window";
    EXPECT_EQ(window("A", 1)->getScene(), display::getRunningScene());

    // A switch that bypasses the scene service still leaves no window of the old scene on the stack.
    app.show(display::newScene("Elsewhere"));
    EXPECT_EQ(WindowManager::getRunningWindow(), nullptr);
    display::showWindow("A");
    EXPECT_EQ(made["A"].size(), 3u);
    // Three windows have been made under "A", but those of the earlier scenes do not count towards
    // the stack.
    EXPECT_EQ(WindowManager::length(), 1u);
}

TEST_F(WindowStackTest, AnUnknownWindowChangesNothing) {
    display::showWindow("Nope");
    EXPECT_EQ(WindowManager::length(), 0u);
    // A name that is not registered does not use up an order number either.
    EXPECT_EQ(BaseWindow::order, 500);
}

} // namespace
