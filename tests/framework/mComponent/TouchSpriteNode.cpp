// Click targets and the pannable view: hit tests, the drag and pinch thresholds, the shared flags.
#include "src/framework/mComponent/TouchSpriteNode.h"
#include "common/FrameworkFixture.h"
#include "src/framework/display.h"
#include "src/framework/mComponent/TouchFlags.h"
#include "src/framework/mComponent/TouchesScrollView.h"

using namespace engine;
using testing_support::FrameworkTest;

namespace {

class Target : public Node, public TouchSpriteNode {
  public:
    int clicks = 0;
    void touchEnded() override { ++clicks; }
};

std::shared_ptr<Target> makeTarget(Vec2 at, Size size = Size(100, 100)) {
    auto t = TouchSpriteNode::Extend(std::make_shared<Target>());
    t->setContentSize(size);
    t->setPosition(at);
    return t;
}

/// Records what the view asks its subclass to do, and moves as asked.
class RecordingView : public TouchesScrollView {
  public:
    std::vector<float> scales;
    std::vector<Vec2> moves;
    void excuteScale(float scale) override {
        scales.push_back(scale);
        setCurrentScale(scale);
    }
    void excuteMove(Vec2 p) override {
        moves.push_back(p);
        setPosition(p);
    }
};

class TouchHelpersTest : public FrameworkTest {
  protected:
    void SetUp() override {
        scene = display::newScene("Touches");
        app.show(scene);
        view = std::make_shared<RecordingView>();
        scene->addChild(view);
        app.step();
    }
    /// A click target of 100 x 100 at a place on the scene.
    std::shared_ptr<Target> place(Vec2 at) {
        auto t = makeTarget(at);
        scene->addChild(t);
        return t;
    }
    ScenePtr scene;
    std::shared_ptr<RecordingView> view;
};

TEST_F(TouchHelpersTest, PolygonEdgesAreHalfOpen) {
    auto square = makeTarget(Vec2(0, 0));
    square->setPolygon(std::vector<Vec2>{{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    auto triangle = makeTarget(Vec2(0, 0));
    triangle->setPolygon(std::vector<Vec2>{{0, 0}, {100, 0}, {50, 100}});
    struct Case {
        TouchSpriteNode* node;
        Vec2 p;
        bool inside;
    } cases[] = {
        {square.get(), {50, 50}, true},   {square.get(), {50, 100}, false}, // top edge excluded
        {square.get(), {0, 50}, true},    {square.get(), {100, 50}, false}, // crossing at x does not count
        {square.get(), {50, 0}, true},    {triangle.get(), {10, 90}, false},
        {triangle.get(), {50, 50}, true}, {triangle.get(), {50, 99}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.node->polygonHitePointTest_(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST_F(TouchHelpersTest, ClickNeedsTheRectangleAndThePolygon) {
    auto t = makeTarget(Vec2(200, 300));
    scene->addChild(t);
    app.step();
    EXPECT_TRUE(t->containsTouchLocation(Vec2(300, 400))) << "edges of the rectangle are inside";
    EXPECT_FALSE(t->containsTouchLocation(Vec2(301, 400)));
    app.tap(250, 350);
    EXPECT_EQ(t->clicks, 1);
    t->setPolygon(std::vector<Vec2>{{0, 0}, {100, 0}, {50, 100}});
    app.tap(210, 390);
    EXPECT_EQ(t->clicks, 1) << "inside the rectangle, outside the triangle";
    t->setPolygon(std::nullopt);
    app.tap(210, 390);
    EXPECT_EQ(t->clicks, 2);
    t->setTouchEnabled(false);
    app.tap(250, 350);
    EXPECT_EQ(t->clicks, 2);
    EXPECT_FALSE(TOUCHES_OVERLAP_FLAG);
}

TEST_F(TouchHelpersTest, ADragOverTheViewIsNoClick) {
    auto t = makeTarget(Vec2(200, 300));
    scene->addChild(t);
    app.step();
    for (float distance : {7.f, 8.f}) {
        int before = t->clicks;
        app.touchDown(250, 350);
        app.touchMove(250 + distance, 350);
        EXPECT_EQ(TOUCHES_MOVE_FLAG, distance >= 8);
        app.touchUp(250 + distance, 350);
        EXPECT_EQ(t->clicks - before, distance < 8 ? 1 : 0) << distance;
        EXPECT_FALSE(TOUCHES_MOVE_FLAG) << "the last finger up clears the flags";
        EXPECT_FALSE(TOUCHES_OVERLAP_FLAG);
    }
    EXPECT_TRUE(view->moves.empty()) << "the drag begins at the threshold, without a move";
    app.touchDown(100, 100);
    app.touchMove(110, 100);
    app.touchMove(130, 95);
    app.touchUp(130, 95);
    ASSERT_EQ(view->moves.size(), 1u);
    EXPECT_EQ(view->moves[0], Vec2(20, -5));
}

TEST_F(TouchHelpersTest, OverlappingTargetsTakeOneTouchOnlyOnce) {
    auto below = place(Vec2(200, 300));
    auto above = place(Vec2(250, 350));
    app.step();
    app.tap(280, 380);
    EXPECT_EQ(above->clicks, 1);
    EXPECT_EQ(below->clicks, 0) << "the other target refuses while the first holds the touch";
    app.tap(220, 320);
    EXPECT_EQ(below->clicks, 1);
    // While one finger holds the upper target, a second finger cannot take the lower one.
    app.touchDown(280, 380, 0);
    app.touchDown(220, 320, 1);
    app.touchUp(220, 320, 1);
    app.touchUp(280, 380, 0);
    EXPECT_EQ(below->clicks, 1);
}

TEST_F(TouchHelpersTest, PinchStepsPassTheThresholdAndMeasureFromTheStartPoint) {
    app.touchDown(100, 100, 0);
    app.touchMove(104, 100, 0); // below the drag threshold
    app.touchDown(200, 100, 1); // pinches against (100, 100), where finger 0 went down
    EXPECT_TRUE(TOUCHES_MOVE_FLAG);
    app.touchMove(203, 100, 1); // (203-104)^2 = 9801 against 10000: closer, so a zoom out
    ASSERT_EQ(view->scales.size(), 1u);
    EXPECT_FLOAT_EQ(view->scales[0], 1 - 0.04f);
    ASSERT_EQ(view->moves.size(), 1u);
    EXPECT_EQ(view->moves[0], Vec2(3.5f, 0)) << "the content keeps its offset from the fingers' midpoint";
    app.touchUp(203, 100, 1);
    EXPECT_TRUE(TOUCHES_MOVE_FLAG) << "a finger is still down";
    app.touchUp(104, 100, 0);
    EXPECT_FALSE(TOUCHES_MOVE_FLAG);

    view->setCurrentScale(1);
    view->scales.clear();
    app.touchDown(100, 100, 0);
    app.touchDown(200, 100, 1);
    app.touchMove(200, 103, 1); // squared change 9: no step, and the distance is kept
    EXPECT_TRUE(view->scales.empty());
    app.touchMove(200, 104, 1); // 16 from the kept distance
    ASSERT_EQ(view->scales.size(), 1u);
    EXPECT_FLOAT_EQ(view->scales[0], 1.04f);
    app.touchUp(200, 104, 1);
    app.touchUp(100, 100, 0);
}

TEST_F(TouchHelpersTest, CancelledTouchesReleaseTheFlags) {
    auto t = makeTarget(Vec2(200, 300));
    scene->addChild(t);
    app.step();
    app.touchDown(250, 350);
    app.touchMove(270, 350);
    EXPECT_TRUE(TOUCHES_MOVE_FLAG);
    EXPECT_TRUE(TOUCHES_OVERLAP_FLAG);
    app.director().getEventDispatcher().cancelAllTouches();
    EXPECT_FALSE(TOUCHES_MOVE_FLAG);
    EXPECT_FALSE(TOUCHES_OVERLAP_FLAG);
    app.tap(250, 350);
    EXPECT_EQ(t->clicks, 1);
}

} // namespace

TEST_F(TouchHelpersTest, ATargetRemovedWhileHeldLocksNoOtherTarget) {
    // Removed outright (destroyed), or removed and kept alive by its owner: either way its touch
    // never ends, and the other targets, here and in later scenes, must still take touches. No
    // pannable view here: its last finger up would clear the flag and hide the fault.
    view->removeFromParent();
    for (bool keepAlive : {false, true}) {
        SCOPED_TRACE(keepAlive ? "kept alive" : "destroyed");
        auto other = place(Vec2(400, 300));
        auto gone = place(Vec2(200, 300));
        app.step();
        app.touchDown(250, 350);
        EXPECT_TRUE(TOUCHES_OVERLAP_FLAG);
        gone->removeFromParent();
        std::shared_ptr<Target> kept = keepAlive ? gone : nullptr;
        gone.reset();
        app.touchUp(250, 350);
        app.tap(450, 350);
        EXPECT_EQ(other->clicks, 1);
        other->removeFromParent();
    }
    // Held while its whole scene goes.
    auto held = makeTarget(Vec2(200, 300));
    scene->addChild(held);
    app.step();
    app.touchDown(250, 350);
    auto next = display::newScene("Next");
    app.show(next);
    scene.reset();
    held.reset();
    app.touchUp(250, 350);
    auto later = makeTarget(Vec2(100, 100));
    next->addChild(later);
    app.step();
    app.tap(150, 150);
    EXPECT_EQ(later->clicks, 1);
}
