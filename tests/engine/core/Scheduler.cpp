// Node and global timers over long runs: no drift, one-shots, cancelling from callbacks.
#include "engine/core/Scheduler.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include "common/Headless.h"

#include <vector>

using namespace engine;

namespace {
Scheduler& scheduler() {
    return Director::getInstance()->getScheduler();
}

/// True when the frames are exactly every `period`-th one, from period on.
::testing::AssertionResult everyNth(const std::vector<int>& frames, int period, size_t count) {
    if (frames.size() != count)
        return ::testing::AssertionFailure() << frames.size() << " runs, not " << count;
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i] != int(i + 1) * period)
            return ::testing::AssertionFailure() << "run " << i << " on frame " << frames[i];
    return ::testing::AssertionSuccess();
}

/// A running scene on the null backend with one node in it; frames are counted from 1, so a
/// callback running during the n-th step sees frame() == n.
class SchedulerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene = Scene::create();
        app.show(scene);
        node = Node::create();
        scene->addChild(node);
    }
    static int frame() { return int(Director::getInstance()->getTotalFrames()); }

    testing_support::Headless app{testing_support::Backend::Null};
    ScenePtr scene;
    NodePtr node;
};
} // namespace

TEST_F(SchedulerTest, RepeatingTimersNeverDriftOverAMinute) {
    std::vector<int> node10th, global1s, everyFrame;
    node->schedule([&](float) { node10th.push_back(frame()); }, 0.1f, "tenth");
    auto h = scheduler().schedule([&](float) { global1s.push_back(frame()); }, 1.f);
    node->schedule([&](float) { everyFrame.push_back(frame()); }, 0, "frame");
    app.step(3600);
    EXPECT_TRUE(everyNth(node10th, 6, 600));
    EXPECT_TRUE(everyNth(global1s, 60, 60));
    EXPECT_TRUE(everyNth(everyFrame, 1, 3600));
    scheduler().unschedule(h);
}

// An interval that is not a whole number of frames keeps its remainder: 0.025 s at 60 frames a
// second runs on frames 2, 3, 5, 6, ... (twice every three frames), and frame times that vary still
// give one run per interval of time passed.
TEST_F(SchedulerTest, TimersKeepTheirRemainderWhenFramesDoNotDivideTheInterval) {
    std::vector<int> fortieth;
    auto h = scheduler().schedule([&](float) { fortieth.push_back(frame()); }, 0.025f);
    app.step(3600);
    ASSERT_EQ(fortieth.size(), 2400u);
    for (size_t i = 0; i < fortieth.size(); ++i)
        ASSERT_EQ(fortieth[i], int(i / 2 * 3 + 2 + i % 2)) << "run " << i;
    scheduler().unschedule(h);

    // Frames of 1/30, 1/60, 1/120 and 1/60 s in turn (3/40 s every four frames; a frame of 1/30 s
    // may hold two runs): one run per 0.025 s passed, 2,400 in the minute.
    int runs = 0;
    node->schedule([&](float) { ++runs; }, 0.025f, "fortieth");
    const double dts[] = {1.0 / 30, 1.0 / 60, 1.0 / 120, 1.0 / 60};
    double passed = 0;
    for (int i = 0; i < 3200; ++i) {
        Director::getInstance()->mainLoop(dts[i % 4], false);
        passed += dts[i % 4];
        ASSERT_NEAR(runs, passed / 0.025, 1.0) << "frame " << i;
    }
    EXPECT_EQ(runs, 2400);
}

TEST_F(SchedulerTest, LimitedRepeatsAndOneShotsRunTheirCountAfterTheirDelay) {
    std::vector<int> once, globalOnce, limited;
    node->scheduleOnce([&](float) { once.push_back(frame()); }, 0.5f, "once");
    scheduler().scheduleOnce([&](float) { globalOnce.push_back(frame()); }, 0.25f);
    // Two repeats after the first run: three runs in all, the first after the delay.
    node->schedule([&](float) { limited.push_back(frame()); }, 0.1f, 2, 1.f, "limited");
    app.step(300);
    EXPECT_EQ(once, std::vector<int>{30});
    EXPECT_EQ(globalOnce, std::vector<int>{15});
    EXPECT_EQ(limited, (std::vector<int>{60, 66, 72}));
    EXPECT_FALSE(node->isScheduled("once"));
    EXPECT_FALSE(node->isScheduled("limited"));
}

TEST_F(SchedulerTest, ATimerCanCancelItselfFromItsOwnCallback) {
    int nodeRuns = 0, globalRuns = 0;
    node->schedule(
        [&](float) {
            ++nodeRuns;
            node->unschedule("self");
        },
        0.1f, "self");
    Scheduler::Handle h = 0;
    h = scheduler().schedule(
        [&](float) {
            ++globalRuns;
            scheduler().unschedule(h);
        },
        0);
    app.step(60);
    EXPECT_EQ(nodeRuns, 1);
    EXPECT_EQ(globalRuns, 1);
    EXPECT_FALSE(scheduler().isScheduled(h));
}
