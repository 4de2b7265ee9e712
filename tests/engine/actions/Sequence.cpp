// Timing of sequences, groups and repeats: exact frame counts, with no drift over long runs.
#include "engine/actions/Actions.h"

#include "ActionsFixture.h"

#include <cmath>
#include <vector>

using namespace engine;
using testing_support::ActionsTest;

// Each scale lasts 12 frames. The test looks one frame before and on each boundary, 11 and 12,
// then 23 and 24, so ending a frame early or late fails.
TEST_F(ActionsTest, TwoScalesInASequenceEndExactlyOnFrame24) {
    int called = 0;
    node->runAction(Sequence::create(ScaleTo::create(0.2f, 2.f), ScaleTo::create(0.2f, 1.f),
                                     CallFunc::create([&] { called = frame(); })));
    app.step(11);
    EXPECT_LT(node->getScale(), 2.f);
    app.step(1);
    EXPECT_NEAR(node->getScale(), 2.f, 1e-5); // the second scale has already begun with the overrun
    app.step(11);
    EXPECT_GT(node->getScale(), 1.f) << "the second scale must not end before 0.4 s";
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(called, 0);
    app.step(1);
    EXPECT_EQ(node->getScale(), 1.f);
    EXPECT_EQ(node->getScaleY(), 1.f);
    EXPECT_EQ(called, 24) << "an instant action runs in the frame where the step before it ends";
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The move ends on frame 12 but the fade needs 30, so the sequence may go on to its callback on
// frame 30 and no sooner.
TEST_F(ActionsTest, SpawnLastsAsLongAsItsLongestMember) {
    int called = 0;
    node->runAction(
        Sequence::create(Spawn::create(MoveTo::create(0.2f, Vec2(10, 20)), FadeTo::create(0.5f, 0)),
                         CallFunc::create([&] { called = frame(); })));
    app.step(12);
    EXPECT_EQ(node->getPosition(), Vec2(10, 20));
    EXPECT_GT(node->getOpacity(), 0);
    app.step(17);
    EXPECT_GT(node->getOpacity(), 0);
    EXPECT_EQ(called, 0);
    app.step(1);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(called, 30);
}

TEST_F(ActionsTest, RepeatCarriesEachRunsOverrunIntoTheNext) {
    std::vector<int> ends;
    // Ten runs of 6 frames fill frames 1 to 60, and the callback marks the frame in which each run
    // ends.
    node->runAction(Repeat::create(
        Sequence::create(RotateBy::create(0.1f, 36), CallFunc::create([&] { ends.push_back(frame()); })),
        10));
    // Runs of 7.5 frames: four of them end on frame 30, not 32.
    auto other = Node::create();
    scene->addChild(other);
    // If each run were rounded up to 8 whole frames, four would take 32. Ending on frame 30 shows
    // that the half frame left over from one run is credited to the next.
    other->runAction(Repeat::create(MoveBy::create(0.125f, Vec2(1, 0)), 4));
    app.step(29);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
    app.step(1);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(other->getPositionX(), 4, 1e-4);
    app.step(29);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    app.step(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // The count is asserted first, so that the loop below compares a complete list; an extra or
    // missing run stops the test here.
    ASSERT_EQ(ends.size(), 10u);
    for (size_t i = 0; i < ends.size(); ++i)
        EXPECT_EQ(ends[i], int(6 * (i + 1)));
    EXPECT_FLOAT_EQ(node->getRotation(), 360);
}

TEST_F(ActionsTest, RepeatForeverOfADelayAndACallFiresEverySixthFrameForAMinute) {
    std::vector<int> fired;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { fired.push_back(frame()); }))));
    // 0.125 s is 7.5 frames: run k must fall on the first frame at or after 7.5 k, not on 8 k.
    std::vector<int> uneven;
    auto other = Node::create();
    scene->addChild(other);
    other->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.125f), CallFunc::create([&] { uneven.push_back(frame()); }))));
    // One minute of frames: 600 runs of 6 frames and 480 runs of 7.5. Over so many runs, a small
    // timing error carried from one to the next would push a callback onto the wrong frame.
    app.step(3600);
    ASSERT_EQ(fired.size(), 600u);
    for (size_t i = 0; i < fired.size(); ++i)
        ASSERT_EQ(fired[i], int(6 * (i + 1))) << "run " << i;
    ASSERT_EQ(uneven.size(), 480u);
    for (size_t i = 0; i < uneven.size(); ++i)
        ASSERT_EQ(uneven[i], int(std::ceil(7.5 * double(i + 1)))) << "run " << i;
}

TEST_F(ActionsTest, ActionsShorterThanAFrameRunAsOftenAsTheirTimeAllows) {
    // 0.005 s runs: 3600 frames of 1/60 s hold exactly 12000 of them.
    int runs = 0;
    // A frame holds 3 1/3 runs, so the action must finish several within one step and carry the
    // rest over: 10 runs in 3 frames. Firing once a frame would give just 3600.
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.005f), CallFunc::create([&] { ++runs; }))));
    app.step(3600);
    EXPECT_EQ(runs, 12000);
}

TEST_F(ActionsTest, ZeroDurationActionsTakeNoTime) {
    std::vector<int> order;
    // The negative delay counts as zero. The whole chain must finish within the first step, with
    // both callbacks reporting frame 1.
    node->runAction(Sequence::create(
        ScaleTo::create(0, 3.f), CallFunc::create([&] { order.push_back(frame()); }), DelayTime::create(-1),
        MoveTo::create(0, Vec2(5, 5)), CallFunc::create([&] { order.push_back(frame()); })));
    app.step(1);
    EXPECT_EQ(node->getScale(), 3.f);
    EXPECT_EQ(node->getPosition(), Vec2(5, 5));
    EXPECT_EQ(order, (std::vector<int>{1, 1}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // A repetition of something that takes no time: n times at once, or once a frame for ever.
    int finite = 0, forever = 0;
    node->runAction(Repeat::create(CallFunc::create([&] { ++finite; }), 5));
    // An endless repeat of something without duration could loop for ever inside a single step, so
    // it is held to one run per frame: 10 in 10 steps.
    node->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&] { ++forever; }))));
    app.step(10);
    EXPECT_EQ(finite, 5);
    EXPECT_EQ(forever, 10);
}

TEST_F(ActionsTest, EmptyAndNullInputsGiveActionsThatEndAtOnce) {
    // The null entry is dropped when the sequence is built, so the delay alone makes up its list
    // and its duration.
    auto seq = Sequence::create(nullptr, DelayTime::create(0.1f));
    EXPECT_EQ(seq->getActions().size(), 1u);
    EXPECT_FLOAT_EQ(seq->getDuration(), 0.1f);
    node->runAction(Sequence::create());
    node->runAction(Spawn::create());
    node->runAction(Repeat::create(nullptr, 3));
    // Zero repetitions means the scale does not run even once, which the unchanged scale of 1
    // confirms below.
    node->runAction(Repeat::create(ScaleTo::create(0.1f, 2.f), 0));
    node->runAction(RepeatForever::create(nullptr));
    app.step(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getScale(), 1.f);
    EXPECT_GE(app.warnings().size(), 3u);
}

TEST_F(ActionsTest, ACloneRunsOnAnotherNodeIndependently) {
    auto other = Node::create();
    scene->addChild(other);
    auto seq = Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)),
                                Repeat::create(MoveBy::create(0.1f, Vec2(0, 5)), 2));
    node->runAction(seq);
    app.step(6);
    // The clone is taken while the original is already 6 frames in, yet it starts from the
    // beginning: after 12 more steps it has made its x move and one of the two y moves, while the
    // original has finished.
    other->runAction(seq->clone());
    app.step(12);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
    EXPECT_NEAR(other->getPositionY(), 5, 1e-4);
    app.step(6);
    // Both nodes end on the same offset after 18 steps of their own, so the nested repeat in the
    // clone keeps its own count.
    EXPECT_EQ(other->getPosition(), Vec2(10, 10));
}
