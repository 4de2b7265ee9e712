// Transforms, hierarchy, draw order and life-cycle events of nodes.
#include "engine/scene/Node.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include "common/Headless.h"

using namespace engine;
using testing_support::HeadlessTest;
using testing_support::near;

namespace {
// Checks each coordinate on its own to within 1e-3, because float rotation and scaling don't land
// exactly on whole numbers.
void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
}
} // namespace

// Local (5, 10) is the child's anchor, half of 10 by 20, so it lands on the child's position (10,
// 0). Doubled and moved by the parent, that gives (100 + 20, 200 + 0) = (120, 200). One unit
// further along local x turns into one unit down, doubled to two: (120, 198).
TEST_F(HeadlessTest, TransformsComposeAnchorScaleRotationAndParents) {
    auto parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    auto child = Node::create();
    child->setContentSize(Size(10, 20));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 0);
    child->setRotation(90); // clockwise: local +x points down
    parent->addChild(child);
    // The child's anchor sits at its position in the parent.
    expectNear(child->convertToWorldSpace(Vec2(5, 10)), Vec2(120, 200));
    // One unit along local x goes down by the parent's scale.
    expectNear(child->convertToWorldSpace(Vec2(6, 10)), Vec2(120, 198));
    // The inverse has to undo the parent first: (120, 198) becomes (10, -1) in the parent, one
    // unit below the anchor, and turning that back gives local (6, 10).
    expectNear(child->convertToNodeSpace(Vec2(120, 198)), Vec2(6, 10));
    // The box is measured in the parent's space: the quarter turn swaps 10 by 20 into 20 by 10,
    // and the parent's own scale of 2 doesn't count.
    Rect bb = child->getBoundingBox();
    EXPECT_NEAR(bb.size.width, 20, 1e-3);
    EXPECT_NEAR(bb.size.height, 10, 1e-3);
}

// Displayed opacity is the product along the chain: 128 * 128 / 255 is about 64.
TEST_F(HeadlessTest, OpacityCascadesAndTintDoesNotByDefault) {
    auto a = Node::create(), b = Node::create();
    a->addChild(b);
    a->setOpacity(128);
    b->setOpacity(128);
    a->setColor(Color3B(255, 0, 0));
    EXPECT_EQ(b->getDisplayedOpacity(), 64);
    EXPECT_EQ(b->getDisplayedColor(), Color3B(255, 255, 255));
    // The switch is set on the child that receives the tint, not on the parent that gives it, and
    // works at once, without a frame in between. White times red is red.
    b->setCascadeColorEnabled(true);
    EXPECT_EQ(b->getDisplayedColor(), Color3B(255, 0, 0));
}

// Red and green share order 1, so green, added later, covers red; blue at 0 lies beneath both.
TEST_F(HeadlessTest, ZOrderTiesKeepInsertionOrderAndDrawOrderFollows) {
    auto scene = Scene::create();
    auto red = LayerColor::create(Color4B(255, 0, 0, 255), 100, 100);
    auto green = LayerColor::create(Color4B(0, 255, 0, 255), 100, 100);
    auto blue = LayerColor::create(Color4B(0, 0, 255, 255), 100, 100);
    scene->addChild(red, 1);
    scene->addChild(green, 1);
    scene->addChild(blue, 0);
    app.show(scene);
    app.step();
    EXPECT_TRUE(near(app.pixel(50, 50), Color4B(0, 255, 0, 255)));
    // Green now ties with blue at 0. It was added before blue, yet sorts after it: a node that
    // changes its order goes behind those already there.
    green->setLocalZOrder(0);
    app.step();
    EXPECT_TRUE(near(app.pixel(50, 50), Color4B(255, 0, 0, 255)));
    auto& sorted = scene->getSortedChildren();
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0], blue);
    EXPECT_EQ(sorted[1], green);
}

// Enter events and cleanup run from parent to child, the two exit events from child to parent.
// Every node has exited before the first cleanup is sent.
TEST_F(HeadlessTest, RemovingWithCleanupSendsExitThenCleanupToTheWholeSubtree) {
    auto scene = Scene::create();
    auto a = Node::create(), b = Node::create();
    std::vector<std::string> log;
    a->setNodeEventHandler([&](const std::string& e) { log.push_back("a:" + e); });
    b->setNodeEventHandler([&](const std::string& e) { log.push_back("b:" + e); });
    a->addChild(b);
    scene->addChild(a);
    app.show(scene);
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "b:enter", "a:enterTransitionFinish",
                                             "b:enterTransitionFinish"}));
    int fired = 0;
    // The test still holds b after the removal, so a silent timer proves that cleanup unscheduled
    // it, not that the node died.
    b->schedule([&](float) { ++fired; }, 0, "tick");
    log.clear();
    a->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"b:exitTransitionStart", "a:exitTransitionStart", "b:exit",
                                             "a:exit", "a:cleanup", "b:cleanup"}));
    app.step(3);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(b->isScheduled("tick"));
}

TEST_F(HeadlessTest, ReplacingTheSceneExitsTheOldBeforeTheNewEnters) {
    std::vector<std::string> log;
    auto s1 = Scene::create(), s2 = Scene::create();
    s1->setNodeEventHandler([&](const std::string& e) { log.push_back("1:" + e); });
    s2->setNodeEventHandler([&](const std::string& e) { log.push_back("2:" + e); });
    app.show(s1);
    log.clear();
    app.director().replaceScene(s2);
    EXPECT_EQ(app.director().getRunningScene(), s1.get()); // switches at the frame's switch point
    app.step();
    EXPECT_EQ(app.director().getRunningScene(), s2.get());
    EXPECT_EQ(log, (std::vector<std::string>{"1:exitTransitionStart", "1:exit", "1:cleanup", "2:enter",
                                             "2:enterTransitionFinish"}));
    s2->setNodeEventHandler(nullptr); // the log dies before the fixture ends the scene
}

// The scene is the node's sole owner once the block ends, so the timer callback drops the last
// reference to the very node whose timer is running.
TEST_F(HeadlessTest, ANodeRemovingItselfFromItsOwnTimerIsSafe) {
    auto scene = Scene::create();
    app.show(scene);
    std::weak_ptr<Node> weak;
    {
        auto n = Node::create();
        weak = n;
        scene->addChild(n);
        // A shared pointer captured here would make the node own itself through its timer until
        // cleanup.
        Node* raw = n.get();
        n->schedule([raw](float) { raw->removeFromParent(); }, 0, "die");
        // A second timer on the same node, so that the removal happens while the node still has
        // another one scheduled.
        n->schedule([](float) {}, 0, "other");
    }
    app.step(2);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// The third argument of addChild is a name or a tag, depending on its type. getChildByName sees
// direct children only; findDescendantByName also goes deeper.
TEST_F(HeadlessTest, ChildLookUpByNameAndTag) {
    auto root = Node::create();
    auto a = Node::create(), b = Node::create();
    root->addChild(a, 0, "a");
    a->addChild(b, 0, 7);
    b->setName("deep");
    EXPECT_EQ(root->getChildByName("a"), a);
    EXPECT_EQ(root->getChildByName("deep"), nullptr);
    EXPECT_EQ(root->findDescendantByName("deep"), b);
    EXPECT_EQ(a->getChildByTag(7), b);
}

namespace {
/// A node that runs a callback when it is drawn.
class DrawHook : public Node {
  public:
    std::function<void()> onDraw;
    void draw(Renderer&, const AffineTransform&, uint8_t, Color3B) override {
        if (onDraw) onDraw();
    }
};
} // namespace

TEST_F(HeadlessTest, ChangingTheTreeWhileItIsDrawnIsSafeAndTakesEffectAfterTheWalk) {
    auto scene = Scene::create();
    auto hook = std::make_shared<DrawHook>();
    auto sibling = LayerColor::create(Color4B(255, 0, 0, 255), 100, 100);
    std::weak_ptr<Node> weakHook = hook, weakSibling = sibling;
    std::shared_ptr<Node> added;
    // Plain pointers, since a shared one to the hook inside its own callback would form a cycle.
    // They are captured by value because hook and sibling are reset below.
    DrawHook* self = hook.get();
    Node* next = sibling.get();
    bool done = false;
    hook->onDraw = [&, self, next] {
        // Removes itself and the sibling drawn after it, and adds a newcomer.
        if (done) return;
        // Set before the tree changes, so the callback acts only once.
        done = true;
        added = LayerColor::create(Color4B(0, 0, 255, 255), 100, 100);
        scene->addChild(added, 5);
        next->removeFromParent();
        self->removeFromParent();
    };
    scene->addChild(hook, 0);
    scene->addChild(sibling, 1);
    app.show(scene);
    // Gives up the test's own references; otherwise neither weak pointer could expire.
    hook.reset();
    sibling.reset();
    app.step();
    // Both removed nodes were freed once the walk was over, not kept for the next frame.
    EXPECT_TRUE(weakHook.expired());
    EXPECT_TRUE(weakSibling.expired());
    ASSERT_EQ(scene->getSortedChildren().size(), 1u);
    EXPECT_EQ(scene->getSortedChildren()[0], added);
    app.step();
    EXPECT_TRUE(near(app.pixel(50, 50), Color4B(0, 0, 255, 255)));
}
