// End values and paths of the property actions and of the eases.
#include "engine/actions/Actions.h"

#include "ActionsFixture.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using testing_support::ActionsTest;

namespace {
using Readout = std::function<std::vector<float>(const Node&)>;

std::vector<float> position(const Node& n) {
    return {n.getPositionX(), n.getPositionY()};
}
std::vector<float> scale(const Node& n) {
    return {n.getScaleX(), n.getScaleY()};
}
std::vector<float> rotation(const Node& n) {
    return {n.getRotation()};
}
std::vector<float> opacity(const Node& n) {
    // Opacity and colour are turned into floats so that one Readout type serves every property. A
    // fade from 255 to 0 stands at 127.5 halfway and the case expects 128 within 0.51, so a
    // reading cut down to 127 fails.
    return {float(n.getOpacity())};
}
std::vector<float> color(const Node& n) {
    return {float(n.getColor().r), float(n.getColor().g), float(n.getColor().b)};
}

// One row of the table. The action is built by a function, not stored, so it is created only when
// its case runs. halfway and end hold as many values as read returns, because the loop indexes
// halfway by the size of the reading.
struct Case {
    std::string name;
    std::function<void(Node&)> setup;
    std::function<ActionPtr()> make; // every action lasts 0.5 s (30 frames)
    Readout read;
    std::vector<float> halfway; // after 15 frames, within 0.51
    std::vector<float> end;     // exactly, after 30 frames and not before
};
} // namespace

TEST_F(ActionsTest, PropertyActionsFollowTheirPathAndEndExactlyOnTheirValue) {
    // The middle values are start plus half the way: MoveTo from (10, 10) to (110, -30) gives (60,
    // -10), and RotateTo from 10 to -80 gives -35. RotateBy is not shortened to the nearest turn:
    // 30 - 720 ends on -690 and passes -330.
    const std::vector<Case> cases = {
        {"MoveTo",
         [](Node& n) { n.setPosition(10, 10); },
         [] { return MoveTo::create(0.5f, Vec2(110, -30)); },
         position,
         {60, -10},
         {110, -30}},
        {"MoveBy",
         [](Node& n) { n.setPosition(10, 10); },
         [] { return MoveBy::create(0.5f, Vec2(-20, 0.3f)); },
         position,
         {0, 10.15f},
         {-10, 10.3f}},
        {"ScaleTo per axis",
         [](Node& n) { n.setScale(1.1f); },
         [] { return ScaleTo::create(0.5f, 0.f, 3.f); },
         scale,
         {0.55f, 2.05f},
         {0, 3}},
        {"ScaleBy",
         [](Node& n) { n.setScale(2, 3); },
         [] { return ScaleBy::create(0.5f, 1.5f); },
         scale,
         {2.5f, 3.75f},
         {3, 4.5f}},
        // 350 to 10 goes forward through 360, not back through 180, and ends on 10 itself.
        {"RotateTo the short way",
         [](Node& n) { n.setRotation(350); },
         [] { return RotateTo::create(0.5f, 10); },
         rotation,
         {360},
         {10}},
        {"RotateTo backwards",
         [](Node& n) { n.setRotation(10); },
         [] { return RotateTo::create(0.5f, -80); },
         rotation,
         {-35},
         {-80}},
        {"RotateBy",
         [](Node& n) { n.setRotation(30); },
         [] { return RotateBy::create(0.5f, -720); },
         rotation,
         {-330},
         {-690}},
        {"FadeTo",
         [](Node& n) { n.setOpacity(200); },
         [] { return FadeTo::create(0.5f, 100); },
         opacity,
         {150},
         {100}},
        {"FadeOut", [](Node&) {}, [] { return FadeOut::create(0.5f); }, opacity, {128}, {0}},
        {"FadeIn",
         [](Node& n) { n.setOpacity(0); },
         [] { return FadeIn::create(0.5f); },
         opacity,
         {128},
         {255}},
        {"TintTo",
         [](Node& n) { n.setColor(Color3B(255, 0, 100)); },
         [] { return TintTo::create(0.5f, 0, 255, 100); },
         color,
         {128, 128, 100},
         {0, 255, 100}},
        {"eased",
         [](Node& n) { n.setScale(0); },
         [] { return EaseBackOut::create(ScaleTo::create(0.5f, 1.f)); },
         scale,
         {1.0877f, 1.0877f},
         {1, 1}},
        {"eased sequence",
         [](Node&) {},
         [] {
             // The ease crosses one half at half the time, so frame 15 falls on the seam of the
             // two 0.25 s moves: the first is complete and the second has not begun, which reads
             // (10, 0).
             return EaseSineInOut::create(
                 Sequence::create(MoveBy::create(0.25f, Vec2(10, 0)), MoveBy::create(0.25f, Vec2(0, 10))));
         },
         position,
         {10, 0},
         {10, 10}},
        // A group's end under an ease: the members of different lengths all end on the last frame.
        {"eased spawn",
         [](Node&) {},
         [] {
             // The spawn lasts as long as its longest member, 0.5 s. At the middle 0.25 s have
             // passed for both: the first move is at 5 of 10, the second at 0.25 / 0.3 of 10,
             // which is 8.33.
             return EaseSineInOut::create(
                 Spawn::create(MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.3f, Vec2(0, 10))));
         },
         position,
         {5, 8.33f},
         {10, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A node of its own for each case, so no property value or running action carries over
        // from the case before.
        auto n = Node::create();
        scene->addChild(n);
        // The start value has to be in place before the action runs, because the By actions and
        // the middle values count from it.
        c.setup(*n);
        n->runAction(c.make());
        app.step(15);
        auto mid = c.read(*n);
        for (size_t i = 0; i < mid.size(); ++i)
            EXPECT_NEAR(mid[i], c.halfway[i], 0.51f) << "value " << i;
        // 15 + 14 makes 29 frames, one short of the end. The vectors are compared whole, so one
        // differing value is enough: TintTo keeps blue at 100 throughout, but red and green still
        // differ here.
        app.step(14);
        EXPECT_NE(c.read(*n), c.end) << "ended before its time";
        app.step(1);
        // Equality without a tolerance: the last frame must land on the target itself, not on a
        // sum of rounded steps. For the short way round this also means reading 10, not 370.
        EXPECT_EQ(c.read(*n), c.end);
        // A finished action has to leave the node on the same frame it ends, not one frame later.
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsTest, EasesBendTheTimeButKeepBothEnds) {
    struct EaseCase {
        const char* name;
        std::function<ActionPtr(ActionIntervalPtr)> wrap;
        bool slowStart; // behind the steady pace at a quarter of the time
        // Counts only passing the far end. An ease that first dips behind the start, as a back-in
        // does, is still false here.
        bool overshoots;
    };
    const std::vector<EaseCase> cases = {
        {"in", [](ActionIntervalPtr a) { return EaseIn::create(a, 2); }, true, false},
        {"out", [](ActionIntervalPtr a) { return EaseOut::create(a, 2); }, false, false},
        {"in-out", [](ActionIntervalPtr a) { return EaseInOut::create(a, 3); }, true, false},
        {"sine in-out", [](ActionIntervalPtr a) { return EaseSineInOut::create(a); }, true, false},
        {"back in", [](ActionIntervalPtr a) { return EaseBackIn::create(a); }, true, false},
        {"back out", [](ActionIntervalPtr a) { return EaseBackOut::create(a); }, false, true},
        {"elastic out", [](ActionIntervalPtr a) { return EaseElasticOut::create(a); }, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = Node::create();
        scene->addChild(n);
        // A move from 0 to 100 over 60 frames, so x reads directly as the percentage of the way
        // covered.
        n->runAction(c.wrap(MoveTo::create(1, Vec2(100, 0))));
        float peak = 0;
        for (int f = 1; f <= 60; ++f) {
            app.step(1);
            if (f == 15) {
                // Frame 15 is a quarter of the time, where a steady move would stand at 25. Both
                // sides are bools, so an ease not marked slowStart must be at 25 or beyond.
                EXPECT_EQ(n->getPositionX() < 25, c.slowStart) << n->getPositionX();
            }
            if (f < 60) peak = std::max(peak, n->getPositionX());
        }
        // The half unit above 100 keeps float rounding near the end from counting as an overshoot.
        EXPECT_EQ(peak > 100.5f, c.overshoots);
        EXPECT_EQ(n->getPositionX(), 100);
    }
}

// Each MoveBy must add its own step to wherever the node is now. One that wrote start plus
// fraction would wipe out the other move and the jump made from outside.
TEST_F(ActionsTest, MoveByAddsUpWithOtherMovesOfTheNode) {
    node->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    node->runAction(MoveBy::create(0.5f, Vec2(0, 60)));
    app.step(10);
    // A jump in mid-move, after 10 of the 30 frames. It must survive to the end: x is 30 + 100 =
    // 130 and y is 60, within a small tolerance because many float steps are summed.
    node->setPosition(node->getPosition() + Vec2(100, 0));
    app.step(20);
    EXPECT_NEAR(node->getPositionX(), 130, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 60, 1e-3);
}

// Instant actions take no frame of their own. Hide runs on frame 1, which is also the first of the
// delay's six frames (0.1 s), so Show and Place both run on frame 6.
TEST_F(ActionsTest, InstantActionsSetTheirPropertyOnTheirFrame) {
    node->runAction(
        Sequence::create(Hide::create(), DelayTime::create(0.1f), Show::create(), Place::create(Vec2(7, 8))));
    app.step(1);
    EXPECT_FALSE(node->isVisible());
    // Frame 5, the last one inside the delay: still hidden, and Place has not moved the node from
    // the origin.
    app.step(4);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2());
    app.step(1);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(7, 8));
}
