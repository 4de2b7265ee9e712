// One-shot and repeating calls, and the named listeners of Timer with their carried-over surplus.
#include "src/framework/Timer.h"
#include "common/FrameworkFixture.h"

#include <string>
#include <vector>

using testing_support::FrameworkTest;

namespace {

/// A Timer that records its firings with the tick they came on.
struct CountingTimer : Timer {
    // Set by the test before it steps a second, not by the timer, so a firing in the third second
    // is written down as "@3".
    int tick = 0;
    std::vector<std::string> fired;
    void onTimer(const std::string& event) override { fired.push_back(event + "@" + std::to_string(tick)); }
};

TEST_F(FrameworkTest, TimeoutRunsOnceOnTheNextTickUnlessStopped) {
    int runs = 0;
    Value got;
    timeout(
        [&](const Value& p) {
            ++runs;
            got = p;
        },
        0, "param");
    // A delay of 0 still does not run the call inside timeout; it waits for the next tick.
    EXPECT_EQ(runs, 0);
    app.step(1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(got, "param");
    app.step(5);
    EXPECT_EQ(runs, 1);

    // Half a second is 30 frames. The stop comes after 20, and the 60 frames that follow would
    // show a call that had survived it.
    TimerHandle h = timeout([&] { ++runs; }, 0.5f);
    app.step(20);
    timestop(h);
    app.step(60);
    EXPECT_EQ(runs, 1);
}

TEST_F(FrameworkTest, ARepeatingTenthOfASecondFiresOnEverySixthFrameForever) {
    std::vector<uint64_t> frames;
    TimerHandle h = timeup([&](float) { frames.push_back(app.director().getTotalFrames()); }, 0.1f);
    // Taken before the first step, so firing i must fall on frame 6 * (i + 1) after it: 6, 12 and
    // so on up to 6000. A rounding error that built up over the 1000 firings would shift a later
    // one by a frame and fail the loop.
    uint64_t start = app.director().getTotalFrames();
    app.step(6000);
    timestop(h);
    ASSERT_EQ(frames.size(), 1000u);
    for (size_t i = 0; i < frames.size(); ++i)
        ASSERT_EQ(frames[i] - start, 6 * (i + 1)) << "firing " << i;
}

TEST_F(FrameworkTest, TimerListenersCarryTheirSurplusOver) {
    CountingTimer t;
    // The surplus decides the ticks. At 3 s the listener has 3.0, fires and keeps 0.5; at 5 s it
    // has exactly 2.5 and fires with nothing left; then the pattern repeats at 8 s and 10 s.
    t.addTimer("slow", 2.5);
    t.addTimer("three", 1.0, 3);
    t.addTimer("fast", 0.25); // shorter than the tick: once a tick
    t.loop();
    t.loop(); // one tick only
    for (t.tick = 1; t.tick <= 10; ++t.tick)
        app.stepSeconds(1);
    std::vector<std::string> slow, three, fast;
    for (auto& f : t.fired) {
        if (f.rfind("slow", 0) == 0) slow.push_back(f);
        if (f.rfind("three", 0) == 0) three.push_back(f);
        if (f.rfind("fast", 0) == 0) fast.push_back(f);
    }
    EXPECT_EQ(slow, (std::vector<std::string>{"slow@3", "slow@5", "slow@8", "slow@10"}));
    EXPECT_EQ(three, (std::vector<std::string>{"three@1", "three@2", "three@3"}));
    // The third firing used up the limit given to addTimer, and the listener was removed with it.
    EXPECT_EQ(t.getTimer("three"), nullptr);
    EXPECT_EQ(fast.size(), 10u);
}

TEST_F(FrameworkTest, ReplacingAListenerRestartsItAndRemovalDuringATickIsSafe) {
    struct Remover : Timer {
        std::vector<std::string> fired;
        void onTimer(const std::string& e) override {
            fired.push_back(e);
            // The first firing takes every listener away, itself included.
            removeTimer("a");
            removeTimer("b");
            removeTimer("c");
        }
    } r;
    r.addTimer("a", 1);
    r.addTimer("b", 1);
    r.addTimer("c", 1);
    r.loop();
    // The three listeners fall due in the same second. The first to fire removes the others while
    // the tick is still going through them, so neither may be called any more.
    app.stepSeconds(3);
    EXPECT_EQ(r.fired.size(), 1u);

    CountingTimer t;
    t.addTimer("x", 2, 2);
    t.loop();
    app.stepSeconds(3); // fired once at 2 s, 1 s carried
    // The old "x" had one firing and 1 s behind it. Adding the name again starts from zero, so the
    // next 4 s bring two full firings, 3 in total, and the second reaches the new limit of 2 and
    // removes it.
    t.addTimer("x", 2, 2);
    ASSERT_NE(t.getTimer("x"), nullptr);
    EXPECT_EQ(t.getTimer("x")->currenttimes, 0);
    EXPECT_EQ(t.getTimer("x")->passtime, 0);
    app.stepSeconds(4);
    EXPECT_EQ(t.fired.size(), 3u);
    EXPECT_EQ(t.getTimer("x"), nullptr);
}

TEST_F(FrameworkTest, StopAndStopAllEndTheTick) {
    CountingTimer a, b;
    a.addTimer("a");
    b.addTimer("b");
    // Comes after addTimer on purpose: the new interval does not change a listener that is already
    // there.
    a.setInterval(0.5);
    a.loop();
    b.loop();
    app.stepSeconds(1);
    EXPECT_EQ(a.fired.size(), 1u) << "the listener kept the 1 s it was added with";
    a.stop();
    EXPECT_FALSE(a.isRunning());
    app.stepSeconds(2);
    EXPECT_EQ(a.fired.size(), 1u);
    // Ends the tick of b, on which stop was never called.
    stopalltimer();
    EXPECT_FALSE(b.isRunning());
    size_t before = b.fired.size();
    app.stepSeconds(2);
    EXPECT_EQ(b.fired.size(), before);
}

} // namespace
