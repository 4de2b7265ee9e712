// Node extensions: handlers by event name, timed repetition, file images that free their texture,
// wire frames.
#include "common/FrameworkFixture.h"
#include "src/framework/display.h"
#include "src/framework/nodes/DrawNodeExtend.h"
#include "src/framework/nodes/DynamicImage.h"
#include "src/framework/nodes/LayerExtend.h"
#include "src/framework/nodes/SceneExtend.h"

#include <string>
#include <utility>
#include <vector>

using testing_support::FrameworkTest;
using testing_support::near;
using namespace engine;

namespace {
// Checks node extensions inside a running app: a scene is shown, frames are stepped, and the
// effects are read from a log, counters, console lines, the texture cache or the pixels drawn. The
// recorder notes the engine events it receives in order, so that a test can compare the whole
// sequence. Many effects depend on the node being in a shown scene, so the tests show the scene
// before they step frames or remove nodes.
class Recorder : public LayerExtend {
  public:
    std::vector<std::string> log;
    void onEnter() override { log.push_back("onEnter"); }
    void onExit() override { log.push_back("onExit"); }
    void onEnterTransitionFinish() override { log.push_back("onEnterTransitionFinish"); }
    void onExitTransitionStart() override { log.push_back("onExitTransitionStart"); }
    void onCleanup() override { log.push_back("onCleanup"); }
};
} // namespace

TEST_F(FrameworkTest, LayerHandlersFollowTheEngineEventsAndCanBeSwitchedOff) {
    auto scene = display::newScene("s");
    auto r = std::make_shared<Recorder>();
    NodeExtend::setNodeEventEnabled(r.get(), true);
    scene->addChild(r);
    app.show(scene);
    // Removal from a running scene brings the exit events and then the cleanup, so one removal
    // completes the sequence.
    r->removeFromParent();
    EXPECT_EQ(r->log, (std::vector<std::string>{"onEnter", "onEnterTransitionFinish", "onExitTransitionStart",
                                                "onExit", "onCleanup"}));
    r->log.clear();
    NodeExtend::setNodeEventEnabled(r.get(), false);
    // The scene is still shown, so adding the node would log onEnter again if the events were
    // still on.
    scene->addChild(r);
    EXPECT_TRUE(r->log.empty());
}

TEST_F(FrameworkTest, ScheduleRunsEveryFrameOrEveryIntervalAsAnAction) {
    auto scene = display::newScene("s");
    auto n = display::newNode();
    scene->addChild(n);
    app.show(scene);
    int everyFrame = 0, half = 0, once = 0;
    NodeExtend::schedule(n.get(), [&] { ++everyFrame; });
    NodeExtend::schedule(
        n.get(), [&] { ++half; }, 0.5f);
    NodeExtend::performWithDelay(
        n.get(), [&] { ++once; }, 0.25f);
    // One step is a sixtieth of a second, so 0.5 seconds take 30 steps. After 29 the timer has not
    // fired yet; the next step brings its first call, not the start of the schedule.
    app.step(29);
    EXPECT_EQ(everyFrame, 29);
    EXPECT_EQ(half, 0);
    app.step(1);
    EXPECT_EQ(half, 1);
    app.step(60);
    // 90 steps make 1.5 seconds and so three calls. The delayed call came due after 15 steps and
    // did not repeat.
    EXPECT_EQ(half, 3);
    EXPECT_EQ(once, 1);
    n->removeFromParent();
    app.step(60);
    EXPECT_EQ(half, 3); // the actions end with the node
}

TEST_F(FrameworkTest, SceneExtendCarriesItsNameAndWindowLayer) {
    auto s = std::dynamic_pointer_cast<SceneExtend>(display::newScene());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, "<unknown-scene>");
    ASSERT_NE(s->_uiLayer, nullptr);
    EXPECT_EQ(s->_uiLayer->getParent(), s.get());
}

TEST_F(FrameworkTest, LeavingASceneReportsTheTextureCacheWhenMemoryReportsAreOn) {
    // By its own switch, in debug mode or not; nothing when the switch is off.
    for (auto [mem, debug] : {std::pair{true, false}, std::pair{true, true}, std::pair{false, true}}) {
        // Both switches are globals, so they are set for each round and put back below before the
        // next test can see them.
        DEBUG_MEM = mem;
        DEBUG_TAG = debug;
        std::vector<std::string> lines;
        setConsoleSink([&](const std::string& l) { lines.push_back(l); });
        auto s = display::newScene("Reported");
        app.show(s);
        app.step();
        // Showing another scene makes the reported one leave, which triggers the report.
        app.show(display::newScene("Next"));
        app.step();
        // The sink refers to the local list of lines, so it must be removed before that list goes
        // out of scope.
        setConsoleSink({});
        DEBUG_TAG = false;
        DEBUG_MEM = false;
        bool reported = false;
        for (auto& l : lines)
            if (l.find("TextureCache: ") != std::string::npos) reported = true;
        EXPECT_EQ(reported, mem) << "mem " << mem << " debug " << debug;
    }
}

TEST_F(FrameworkTest, ADynamicImageFreesTheTextureOfTheFileItLeaves) {
    auto& cache = Director::getInstance()->getTextureCache();
    const std::string a = "tests/fixtures/render/quad8x4.png", b = "tests/fixtures/render/red16.png";
    auto img = DynamicImage::create(a);
    ASSERT_NE(cache.getTextureForKey(a), nullptr);
    // Loading the path already shown must not free the texture, which is still in use.
    img->loadpath(a);
    EXPECT_NE(cache.getTextureForKey(a), nullptr);
    img->loadpath(b);
    EXPECT_EQ(cache.getTextureForKey(a), nullptr);
    EXPECT_NE(cache.getTextureForKey(b), nullptr);
    auto scene = display::newScene("s");
    scene->addChild(img);
    app.show(scene);
    // Leaving the scene frees the texture too, not just a change of file.
    img->removeFromParent();
    EXPECT_EQ(cache.getTextureForKey(b), nullptr);
}

TEST_F(FrameworkTest, WireframesDrawDotsAndClosedOutlines) {
    auto scene = display::newScene("s");
    auto d = DrawNodeExtend::getSingle();
    // Without points nothing is drawn.
    d->drawWireframe({}, 4);
    EXPECT_TRUE(d->isEmpty());
    // A single point becomes a dot of radius 10 / 2 = 5, so the pixel 7 away, checked below, stays
    // clear.
    d->drawWireframe({Vec2(100, 100)}, 10, Color4B(255, 0, 0, 255));
    d->drawWireframe({Vec2(300, 300), Vec2(500, 300), Vec2(400, 450)}, 6, Color4B(0, 0, 255, 255), true);
    scene->addChild(d);
    app.show(scene);
    app.step();
    EXPECT_TRUE(near(app.pixel(100, 100), Color4B(255, 0, 0, 255)));
    EXPECT_FALSE(near(app.pixel(100, 107), Color4B(255, 0, 0, 255))); // radius is half the width
    // Halfway along the bottom side, between (300, 300) and (500, 300).
    EXPECT_TRUE(near(app.pixel(400, 300), Color4B(0, 0, 255, 255)));
    // The midpoint of the side from (400, 450) back to (300, 300), which is drawn only because the
    // outline is closed.
    EXPECT_TRUE(near(app.pixel(350, 375), Color4B(0, 0, 255, 255), 60)); // the closing side
    EXPECT_FALSE(near(app.pixel(400, 350), Color4B(0, 0, 255, 255)));    // hollow inside
}
