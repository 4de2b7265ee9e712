// Timers and actions together: what a timer callback adds, timers or actions, starts on the next
// frame, and removing a node ends both.
#include "engine/actions/Actions.h"

#include "ActionsFixture.h"

#include <vector>

using namespace engine;
using testing_support::ActionsTest;

namespace {
Scheduler& globalScheduler() {
    return Director::getInstance()->getScheduler();
}
} // namespace

TEST_F(ActionsTest, WhatACallbackAddsFirstRunsOnTheNextFrame) {
    int addedAt = 0;
    std::vector<int> nodeTimer, globalTimer, otherNodeTimer, action;
    auto other = Node::create();
    scene->addChild(other);
    node->scheduleOnce(
        [&](float) {
            addedAt = frame();
            node->schedule([&](float) { nodeTimer.push_back(frame()); }, 0, "new");
            globalScheduler().scheduleOnce([&](float) { globalTimer.push_back(frame()); }, 0);
            other->schedule([&](float) { otherNodeTimer.push_back(frame()); }, 0.1f, "new");
            // Six frames of delay from the frame after this one, as from anywhere else.
            node->runAction(Sequence::create(DelayTime::create(0.1f),
                                             CallFunc::create([&] { action.push_back(frame()); })));
        },
        0.1f, "adder");
    // A global timer schedules on a node whose timers have not run yet this frame.
    globalScheduler().scheduleOnce(
        [&](float) {
            other->schedule([&](float) { otherNodeTimer.push_back(-frame()); }, 0, 0, 0, "fromGlobal");
        },
        0.5f);
    app.step(40);
    ASSERT_EQ(addedAt, 6);
    ASSERT_FALSE(nodeTimer.empty());
    EXPECT_EQ(nodeTimer.front(), 7);
    EXPECT_EQ(globalTimer, std::vector<int>{7});
    EXPECT_EQ(action, std::vector<int>{12});
    EXPECT_EQ(otherNodeTimer, (std::vector<int>{12, 18, 24, 30, -31, 36}));
}

TEST_F(ActionsTest, RemovingTheNodeEndsItsTimersAndActions) {
    int runs = 0;
    node->schedule([&](float) { ++runs; }, 0, "tick");
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++runs; })));
    app.step(2);
    EXPECT_EQ(runs, 4);
    node->removeFromParent();
    app.step(5);
    EXPECT_EQ(runs, 4);
    EXPECT_FALSE(node->isScheduled("tick"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}
