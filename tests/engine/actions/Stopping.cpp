// Stopping actions: one, all, by tag, and from inside their own step.
#include "engine/actions/Actions.h"

#include "ActionsFixture.h"

#include <vector>

using namespace engine;
using testing_support::ActionsTest;

// Starts actions on the fixture's node, steps the app frame by frame and reads from position,
// rotation and scale how many frames each action really got. Stops come from the test between
// frames, or from a CallFunc or RemoveSelf that the frame loop is stepping at that moment. At 60
// frames a second, a MoveBy of 60 in one second adds 1 per frame.
TEST_F(ActionsTest, StopOneAllOrByTag) {
    auto a = node->runAction(MoveBy::create(1, Vec2(60, 0)));
    auto b = MoveBy::create(1, Vec2(0, 60));
    b->setTag(7);
    node->runAction(b);
    auto c = RotateBy::create(1, 60);
    c->setTag(7);
    node->runAction(c);
    auto d = ScaleTo::create(1, 2.f);
    d->setTag(8);
    node->runAction(d);
    app.step(10);
    EXPECT_EQ(node->getActionByTag(7), b.get());
    node->stopActionByTag(7); // the first with the tag only
    EXPECT_EQ(node->getActionByTag(7), c.get());
    node->stopAction(a);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    // Before they were stopped, a had moved 10 in x and b 10 in y, and these ten frames must not
    // add to that. c runs on at 1 degree a frame and reaches 20.
    app.step(10);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 10, 1e-3);
    EXPECT_NEAR(node->getRotation(), 20, 1e-3);
    EXPECT_EQ(b->getTarget(), nullptr) << "a stopped action lets go of its node";

    node->stopAllActionsByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getActionByTag(8), d.get());
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    float s = node->getScale();
    app.step(10);
    EXPECT_EQ(node->getScale(), s);
}

TEST_F(ActionsTest, ACallCanStopItsOwnSequenceOrRepetition) {
    // Declared before it is assigned because the call captures the variable by reference and reads
    // it only when it runs. A copy taken here would be null.
    SequencePtr seq;
    seq =
        Sequence::create(CallFunc::create([&] { node->stopAction(seq.get()); }), ScaleTo::create(0.1f, 5.f));
    node->runAction(seq);

    int runs = 0;
    RepeatForeverPtr forever;
    // A round is 6 frames of delay, the call, then 6 frames of moving, so the calls come on frames
    // 6, 18 and 30. The third stops the repetition before its move, which leaves two moves and x
    // at 2.
    forever = RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                                         if (++runs == 3) node->stopAction(forever.get());
                                                     }),
                                                     MoveBy::create(0.1f, Vec2(1, 0))));
    node->runAction(forever);
    app.step(120);
    // The stop came in the sequence's first step, so the ScaleTo behind it never began.
    EXPECT_EQ(node->getScale(), 1.f);
    EXPECT_EQ(runs, 3);
    EXPECT_NEAR(node->getPositionX(), 2, 1e-4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    seq.reset();
    forever.reset();
}

TEST_F(ActionsTest, ACallCanStopEveryActionOfItsNodeAndStartNewOnes) {
    // The call's own action comes first, so the frame loop still has the others ahead of it.
    int late = 0;
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                         node->stopAllActions();
                                         node->runAction(CallFunc::create([&] { late = frame(); }));
                                     })));
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    node->runAction(RotateBy::create(1, 60));
    app.step(6);
    // The call fires on frame 6 before the MoveBy has had its turn, so the move got five frames
    // and not six.
    float x = node->getPositionX();
    EXPECT_NEAR(x, 5, 1e-3) << "the others ran up to the frame they were stopped in";
    EXPECT_EQ(late, 0) << "what a call starts first runs on the next frame";
    app.step(10);
    EXPECT_EQ(node->getPositionX(), x);
    EXPECT_EQ(late, 7);
}

TEST_F(ActionsTest, ANodeCanRemoveItselfFromItsOwnAction) {
    std::vector<std::string> events;
    std::weak_ptr<Node> watch = node;
    node->setNodeEventHandler([&](const std::string& e) { events.push_back(e); });
    node->runAction(Sequence::create(ScaleTo::create(0.1f, 0.f), RemoveSelf::create(), Show::create()));
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    node->schedule([](float) {}, 0, "tick");
    node.reset(); // the scene holds the only reference
    app.step(5);
    EXPECT_FALSE(watch.expired());
    app.step(1);
    EXPECT_TRUE(watch.expired()) << "removed with cleanup and released";
    EXPECT_EQ(events, (std::vector<std::string>{"exitTransitionStart", "exit", "cleanup"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Runs more frames with the node gone: a leftover action or timer would be stepped on a freed
    // node.
    app.step(5);
}

TEST_F(ActionsTest, ACallThatRemovesItsNodeEndsItsRepetition) {
    auto child = Node::create();
    node->addChild(child);
    int runs = 0;
    child->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] {
                                                                ++runs;
                                                                // Removes the child whose action is being stepped.
                                                                // If the repetition went on, there would be a call
                                                                // every 3 frames, 20 in the 60 stepped below.
                                                                node->removeAllChildren();
                                                            }))));
    child.reset();
    app.step(60);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(node->getChildrenCount(), 0u);
}

TEST_F(ActionsTest, RemoveSelfWithoutCleanupKeepsTheNodesActions) {
    auto keep = node;
    // Passing false leaves out the cleanup that would stop the node's actions, so the MoveBy
    // behind the removal survives it.
    node->runAction(Sequence::create(RemoveSelf::create(false), MoveBy::create(0.1f, Vec2(10, 0))));
    app.step(1);
    EXPECT_EQ(keep->getParent(), nullptr);
    EXPECT_EQ(keep->getNumberOfRunningActions(), 1u);
    scene->addChild(keep);
    app.step(6);
    EXPECT_EQ(keep->getPositionX(), 10);
}
