// Pausing: a node's own actions and timers, its children, the global scheduler and the director.
#include "engine/actions/Actions.h"

#include "ActionsFixture.h"

using namespace engine;
using testing_support::ActionsTest;

namespace {
// Gives a node one timer and one action to watch together: a tick every 6 steps and a move of 1
// unit per step for 60 steps. The timer's lambda holds this object's address, so the Ticker must
// outlive the stepping of its node.
struct Ticker {
    int timer = 0;
    void attach(Node& n) {
        n.schedule([this](float) { ++timer; }, 0.1f, "tick");
        n.runAction(MoveBy::create(1, Vec2(60, 0)));
    }
};
} // namespace

TEST_F(ActionsTest, PausingANodeStopsItsOwnTimeOnlyAndResumeGoesOnWhereItStopped) {
    auto child = Node::create();
    node->addChild(child);
    Ticker parentTicks, childTicks;
    parentTicks.attach(*node);
    childTicks.attach(*child);
    int global = 0;
    auto h = Director::getInstance()->getScheduler().schedule([&](float) { ++global; }, 0);

    app.step(30);
    node->pause();
    EXPECT_TRUE(node->isPaused());
    // Kept so that the position after the pause can be compared exactly; even a tiny advance would
    // show.
    const float x = node->getPositionX();
    EXPECT_NEAR(x, 30, 1e-3);
    app.step(100);
    EXPECT_EQ(node->getPositionX(), x);
    EXPECT_EQ(parentTicks.timer, 5);
    // The child has run for 130 steps, and 130 / 6 gives 21 full ticks. Its move ended long
    // before, at step 60.
    EXPECT_EQ(childTicks.timer, 21) << "the child is not paused with its parent";
    EXPECT_EQ(child->getPositionX(), 60);
    EXPECT_EQ(global, 130) << "a node's pause does not touch the global scheduler";

    node->resume();
    app.step(1);
    EXPECT_NEAR(node->getPositionX(), 31, 1e-3) << "no jump on resume";
    app.step(28);
    EXPECT_LT(node->getPositionX(), 60);
    // The node has now had 30 + 1 + 28 = 59 steps of its own time, one short of both the tenth
    // tick and the end of the move.
    EXPECT_EQ(parentTicks.timer, 9);
    app.step(1);
    EXPECT_EQ(node->getPositionX(), 60);
    EXPECT_EQ(parentTicks.timer, 10);
    // The callback refers to a local variable and belongs to the global scheduler, so it has to be
    // removed before the test returns.
    Director::getInstance()->getScheduler().unschedule(h);
}

TEST_F(ActionsTest, ActionsAndTimersOfANodeOutsideTheSceneWaitUntilItEnters) {
    auto loose = Node::create();
    Ticker ticks;
    ticks.attach(*loose);
    app.step(30);
    EXPECT_EQ(loose->getPositionX(), 0);
    EXPECT_EQ(ticks.timer, 0);
    scene->addChild(loose);
    // The full 60 steps are needed from here; the 30 spent outside the scene count for nothing.
    app.step(60);
    EXPECT_EQ(loose->getPositionX(), 60);
    EXPECT_EQ(ticks.timer, 10);
}

TEST_F(ActionsTest, PausingTheDirectorStopsEverything) {
    Ticker ticks;
    ticks.attach(*node);
    int global = 0;
    auto h = Director::getInstance()->getScheduler().schedule([&](float) { ++global; }, 0);
    app.step(6);
    Director::getInstance()->pause();
    app.step(60);
    // Unlike a node's pause, this one holds the global scheduler too: its count stays at the 6
    // steps run before the pause.
    EXPECT_EQ(global, 6);
    EXPECT_EQ(ticks.timer, 1);
    EXPECT_NEAR(node->getPositionX(), 6, 1e-3);
    Director::getInstance()->resume();
    app.step(54);
    EXPECT_EQ(global, 60);
    EXPECT_EQ(ticks.timer, 10);
    EXPECT_EQ(node->getPositionX(), 60);
    Director::getInstance()->getScheduler().unschedule(h);
}
