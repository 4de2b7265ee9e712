// Life cycle of transitions: timing, the events both scenes get, touches, and being cut short.
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/transitions/TransitionCrossFade.h"
#include "engine/transitions/TransitionFactory.h"
#include "engine/transitions/TransitionFade.h"
#include "engine/transitions/TransitionFromEdge.h"

#include "common/Headless.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using testing_support::Backend;
using testing_support::Headless;

namespace {

/// Scenes that write their life-cycle events into one shared log, as "name:event".
struct EventLog {
    // One list for all scenes of a log, so an expected sequence also fixes the order between
    // scenes, such as A exiting before B finishes its entry.
    std::vector<std::string> lines;
    ScenePtr scene(const std::string& name, Color4B color = Color4B(255, 0, 0, 255)) {
        auto s = Scene::create();
        s->addChild(LayerColor::create(color));
        // The handler holds a plain pointer to this log but its own copy of the name. The log must
        // therefore stay in place until its scenes have sent their last event, while the name
        // argument may be a temporary.
        s->setNodeEventHandler([this, name](const std::string& e) { lines.push_back(name + ":" + e); });
        return s;
    }
    // Reading also empties the log, so each check sees only what happened since the previous take.
    // A call whose result is dropped just discards the events of the setup.
    std::vector<std::string> take() { return std::exchange(lines, {}); }
};

using Lines = std::vector<std::string>;

struct KindCase {
    TransitionKind kind;
    Backend backend;
};

class EveryKind : public ::testing::TestWithParam<KindCase> {};

// Test names must be unique within the suite, and each kind runs once per backend, so the backend
// becomes a suffix.
std::string kindName(const ::testing::TestParamInfo<KindCase>& info) {
    return TransitionFactory::className(info.param.kind) +
           (info.param.backend == Backend::Software ? "Software" : "Null");
}

std::vector<KindCase> allCases() {
    std::vector<KindCase> v;
    for (TransitionKind k : TransitionFactory::kinds())
        for (Backend b : {Backend::Software, Backend::Null})
            v.push_back({k, b});
    return v;
}

} // namespace

TEST_P(EveryKind, HandsOverAfterExactlyItsDurationWithEventsInOrder) {
    EventLog log; // outlives the fixture, whose reset still sends events
    Headless app(GetParam().backend);
    // Weak pointers let the test see when the two objects die without keeping them alive itself.
    std::weak_ptr<Scene> oldScene;
    std::weak_ptr<TransitionScene> transition;
    ScenePtr next = log.scene("B", Color4B(0, 0, 255, 255));
    {
        // The test's own strong references to A and to the transition end with this block. After
        // it, only the engine can keep them alive, which gives the expiry checks below their
        // meaning.
        ScenePtr a = log.scene("A");
        oldScene = a;
        app.show(a);
        log.take();
        TransitionPtr t = TransitionFactory::create(GetParam().kind, 0.5f, next);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->className(), TransitionFactory::className(GetParam().kind));
        transition = t;
        app.show(t); // the frame on which it enters
    }
    EXPECT_EQ(app.director().getRunningScene(), transition.lock().get());
    // A has been told only that its exit begins, and B has entered but not finished entering. The
    // events that complete both must wait for the hand-over.
    EXPECT_EQ(log.take(), (Lines{"A:exitTransitionStart", "B:enter"}));

    // 0.5 s at 60 fps: thirty frames show the transition, the thirtieth after it entered hands over.
    app.step(29);
    EXPECT_EQ(app.director().getRunningScene(), transition.lock().get());
    EXPECT_TRUE(log.take().empty());
    // Frame 30 of 30: A is exited and cleaned up first, and only then does B learn that its entry
    // is finished.
    app.step(1);
    EXPECT_EQ(app.director().getRunningScene(), next.get());
    EXPECT_EQ(log.take(), (Lines{"A:exit", "A:cleanup", "B:enterTransitionFinish"}));

    // Nothing more happens to either scene, and neither the transition nor the old scene lingers.
    app.step(5);
    EXPECT_TRUE(log.take().empty());
    EXPECT_TRUE(transition.expired());
    EXPECT_TRUE(oldScene.expired());
    EXPECT_TRUE(next->isRunning());
    EXPECT_TRUE(app.warnings().empty());
}

INSTANTIATE_TEST_SUITE_P(Transitions, EveryKind, ::testing::ValuesIn(allCases()), kindName);

TEST(TransitionScene, ZeroOrNegativeDurationHandsOverOnTheNextFrame) {
    for (float duration : {0.f, -1.f}) {
        EventLog log; // outlives the fixture, whose reset still sends events
        Headless app(Backend::Null);
        app.show(log.scene("A"));
        ScenePtr b = log.scene("B");
        auto t = TransitionCrossFade::create(duration, b);
        // A negative duration is held at zero, so both passes of the loop expect the same value.
        EXPECT_EQ(t->getDuration(), 0.f);
        app.show(t);
        // Even with no time to play, the transition is the running scene for its entering frame,
        // and B takes over one step later.
        EXPECT_EQ(app.director().getRunningScene(), t.get());
        app.step(1);
        EXPECT_EQ(app.director().getRunningScene(), b.get()) << duration;
    }
}

TEST(TransitionScene, NoSceneMakesNoTransition) {
    Headless app(Backend::Null);
    EXPECT_EQ(TransitionCrossFade::create(1, nullptr), nullptr);
    EXPECT_EQ(TransitionFactory::create(TransitionKind::PageTurn, 1, nullptr), nullptr);
    // One warning for each refused call, whether made directly or through the factory.
    EXPECT_EQ(app.warnings().size(), 2u);
}

TEST(TransitionScene, NeitherSceneGetsTouchesWhileItPlays) {
    Headless app(Backend::Null);
    int touchesA = 0, touchesB = 0;
    auto listen = [&](const ScenePtr& s, int& count) {
        auto l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [&count](Touch&) {
            ++count;
            // Returning true claims the touch. The counter is captured by reference, so it has to
            // outlive the listener's use.
            return true;
        };
        app.director().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, s.get());
    };
    ScenePtr a = Scene::create(), b = Scene::create();
    app.show(a);
    listen(a, touchesA);
    // B is not running yet, so its listener gets nothing from the first tap, and the total stays
    // at the 1 counted for A.
    listen(b, touchesB);
    app.tap(100, 100);
    EXPECT_EQ(touchesA, 1);

    app.show(TransitionMoveInL::create(0.5f, b));
    app.step(10);
    app.tap(100, 100);
    EXPECT_EQ(touchesA + touchesB, 1);
    // With the 10 steps above this makes 30 frames, the whole 0.5 s, so B is now the running scene
    // and receives touches again.
    app.step(20);
    ASSERT_EQ(app.director().getRunningScene(), b.get());
    app.tap(100, 100);
    EXPECT_EQ(touchesB, 1);
}

TEST(TransitionScene, ReplacedWhileRunningEndsBothScenesOnce) {
    EventLog log; // outlives the fixture, whose reset still sends events
    Headless app;
    std::weak_ptr<Scene> a, b;
    std::weak_ptr<TransitionScene> t;
    ScenePtr c = log.scene("C");
    {
        ScenePtr sa = log.scene("A"), sb = log.scene("B");
        a = sa, b = sb;
        app.show(sa);
        auto st = TransitionCrossFade::create(0.5f, sb);
        t = st;
        app.show(st);
    }
    app.step(10);
    log.take();
    app.show(c);
    EXPECT_EQ(app.director().getRunningScene(), c.get());
    // Both scenes exit before either is cleaned up, and C enters only after that. B gets its exit
    // events although it never received enterTransitionFinish.
    EXPECT_EQ(log.take(), (Lines{"A:exit", "B:exitTransitionStart", "B:exit", "A:cleanup", "B:cleanup",
                                 "C:enter", "C:enterTransitionFinish"}));
    // Longer than the 20 frames the transition had left, so a late hand-over to B would show up in
    // the log.
    app.step(40);
    EXPECT_TRUE(log.take().empty());
    EXPECT_TRUE(a.expired() && b.expired() && t.expired());
}

TEST(TransitionScene, ReplacedByAnotherTransitionShowsFrozenThenEnds) {
    EventLog log; // outlives the fixture, whose reset still sends events
    Headless app;
    std::weak_ptr<Scene> a, b;
    std::weak_ptr<TransitionScene> first, second;
    ScenePtr c = log.scene("C", Color4B(0, 255, 0, 255));
    {
        ScenePtr sa = log.scene("A"), sb = log.scene("B", Color4B(0, 0, 255, 255));
        a = sa, b = sb;
        app.show(sa);
        auto t1 = TransitionCrossFade::create(0.5f, sb);
        first = t1;
        app.show(t1);
        app.step(15);
        auto t2 = TransitionMoveInL::create(0.5f, c);
        second = t2;
        app.show(t2);
    }
    // This also drops C:enter, sent when the second transition started, which is why the final
    // list holds only C:enterTransitionFinish for C.
    log.take();
    app.step(10);
    // The first transition no longer advances: it never hands over to B behind the second one's back.
    EXPECT_EQ(app.director().getRunningScene(), second.lock().get());
    // Frozen where the switch found it (the frame that switched still advanced it once).
    float p = first.lock()->getProgress();
    EXPECT_NEAR(p, 16.f / 30, 1e-3);
    // The cross-fade mixes red and blue by progress: 16/30 of 255 gives blue 136 and red 119. At x
    // = 630 the picture is still the old one, since C slides in from the left and has covered only
    // part of the width after 10 frames.
    uint8_t blue = uint8_t(std::lround(p * 255));
    EXPECT_TRUE(testing_support::near(app.pixel(630, 480), Color4B(uint8_t(255 - blue), 0, blue, 255), 4));
    app.step(20);
    EXPECT_EQ(app.director().getRunningScene(), c.get());
    EXPECT_EQ(log.take(), (Lines{"A:exit", "B:exitTransitionStart", "B:exit", "A:cleanup", "B:cleanup",
                                 "C:enterTransitionFinish"}));
    app.step(2);
    EXPECT_TRUE(a.expired() && b.expired() && first.expired() && second.expired());
    EXPECT_TRUE(testing_support::near(app.pixel(320, 480), Color4B(0, 255, 0, 255)));
}

TEST(TransitionScene, EngineResetMidTransitionEndsBothScenes) {
    EventLog log;
    std::weak_ptr<Scene> a, b;
    {
        Headless app(Backend::Null);
        ScenePtr sa = log.scene("A"), sb = log.scene("B");
        a = sa, b = sb;
        app.show(sa);
        app.show(TransitionCrossFade::create(1, sb));
        app.step(3);
        // Taken just before the fixture is destroyed, so the list checked below holds nothing but
        // the events of the reset.
        log.take();
    } // the fixture resets the director
    EXPECT_EQ(log.take(), (Lines{"A:exit", "B:exitTransitionStart", "B:exit", "A:cleanup", "B:cleanup"}));
    EXPECT_TRUE(a.expired() && b.expired());
}

namespace {
/// A node that runs a callback from its per-frame update.
struct Ticker : Node {
    std::function<void()> fn;
    void update(float) override {
        // Calling an empty std::function throws, so a ticker without a callback does nothing.
        if (fn) fn();
    }
};
} // namespace

TEST(TransitionScene, SwitchRequestedInTheHandOverFrameWins) {
    // Asked for before the transition ends in that frame (a node timer) or after it (a later update).
    for (bool afterHandOver : {false, true}) {
        EventLog log; // outlives the fixture, whose reset still sends events
        Headless app(Backend::Null);
        ScenePtr b = log.scene("B"), c = log.scene("C");
        app.show(log.scene("A"));
        auto t = TransitionCrossFade::create(0.5f, b);
        app.show(t);
        // Stops one frame short of the hand-over, so the single step below contains both the end
        // of the transition and the request for C.
        app.step(29);
        log.take();
        auto ask = [&] { app.director().replaceScene(c); };
        auto ticker = std::make_shared<Ticker>();
        if (afterHandOver) {
            ticker->fn = ask;
            // B has already entered, so its new child can update in the very frame that hands
            // over.
            b->addChild(ticker);
            ticker->scheduleUpdate();
        } else {
            // A delay of 0 makes the timer fire on the next step. The lambda refers to the local
            // ask, which lives until the end of this loop pass.
            t->scheduleOnce([&](float) { ask(); }, 0, "late");
        }
        app.step(1);
        EXPECT_EQ(app.director().getRunningScene(), c.get());
        // The same list is expected for both orders: B completes its entry before it is taken
        // down, so no scene is left with half of its events.
        EXPECT_EQ(log.take(),
                  (Lines{"A:exit", "A:cleanup", "B:enterTransitionFinish", "B:exitTransitionStart", "B:exit",
                         "B:cleanup", "C:enter", "C:enterTransitionFinish"}))
            << afterHandOver;
        EXPECT_FALSE(b->isRunning());
    }
}

TEST(TransitionFactory, WrongParameterTypeFallsBackToTheDefault) {
    Headless app(Backend::Null);
    app.show(Scene::create());
    ScenePtr b = Scene::create();
    // std::get throws when the variant holds another type, so this checks the type of the default
    // as well as its value.
    EXPECT_EQ(
        std::get<TransitionOrientation>(TransitionFactory::defaultParam(TransitionKind::ZoomFlipAngular)),
        TransitionOrientation::RightOver);
    auto fade = std::dynamic_pointer_cast<TransitionFade>(
        TransitionFactory::create(TransitionKind::Fade, 1, b, Color3B(1, 2, 3)));
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->getColor(), Color3B(1, 2, 3));
    EXPECT_TRUE(app.warnings().empty());
    // A bool is no colour: the transition is still made, but with the default black and one
    // warning.
    fade = std::dynamic_pointer_cast<TransitionFade>(
        TransitionFactory::create(TransitionKind::Fade, 1, b, true));
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->getColor(), Color3B(0, 0, 0));
    EXPECT_EQ(app.warnings().size(), 1u);
}
