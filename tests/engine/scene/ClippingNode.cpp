// Clipping nodes cut their subtree at their edges, nest, and leave the rest of the frame alone.
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include "engine/render/RenderTestUtil.h"

using namespace engine;
using namespace render_test;
using testing_support::HeadlessTest;

namespace {
// A green layer far larger than any clip, centred on its parent's origin.
NodePtr bigGreen() {
    auto l = LayerColor::create(kGreen, 400, 400);
    l->setPosition(-200, -200);
    return l;
}
} // namespace

TEST_F(HeadlessTest, AClippingNodeCutsItsChildrenAtItsEdgesOnly) {
    auto scene = Scene::create();
    auto clip = ClippingNode::create(Size(50, 50));
    clip->setPosition(100, 100);
    clip->addChild(bigGreen());
    scene->addChild(clip);
    auto after = LayerColor::create(kRed, 10, 10); // drawn after the clip: must not be cut
    after->setPosition(300, 300);
    scene->addChild(after);
    app.show(scene);
    app.step();
    EXPECT_TRUE(pixelIs(app, 100, 100, kGreen));
    EXPECT_TRUE(pixelIs(app, 149, 149, kGreen));
    EXPECT_TRUE(pixelIs(app, 99, 120, kBlack));
    EXPECT_TRUE(pixelIs(app, 150, 120, kBlack));
    EXPECT_TRUE(pixelIs(app, 120, 150, kBlack));
    EXPECT_TRUE(pixelIs(app, 120, 99, kBlack));
    EXPECT_TRUE(pixelIs(app, 305, 305, kRed));

    clip->setClippingEnabled(false);
    app.step();
    EXPECT_TRUE(pixelIs(app, 200, 200, kGreen));
}

TEST_F(HeadlessTest, NestedClipsKeepOnlyTheirOverlapAndFollowScaledParents) {
    auto scene = Scene::create();
    auto outer = ClippingNode::create(Size(50, 50));
    outer->setPosition(100, 100);
    auto inner = ClippingNode::create(Size(50, 50));
    inner->setPosition(25, 25); // 125..175 on screen: half out of the outer clip
    inner->addChild(bigGreen());
    outer->addChild(inner);
    scene->addChild(outer);

    auto parent = Node::create();
    parent->setPosition(300, 500);
    parent->setScale(2);
    auto scaled = ClippingNode::create(Size(10, 10)); // 300..320 on screen
    scaled->addChild(bigGreen());
    parent->addChild(scaled);
    scene->addChild(parent);
    app.show(scene);
    app.step();
    EXPECT_TRUE(pixelIs(app, 130, 130, kGreen));
    EXPECT_TRUE(pixelIs(app, 149, 149, kGreen));
    EXPECT_TRUE(pixelIs(app, 110, 110, kBlack)); // in the outer clip only
    EXPECT_TRUE(pixelIs(app, 160, 160, kBlack)); // in the inner clip only
    EXPECT_TRUE(pixelIs(app, 319, 519, kGreen));
    EXPECT_TRUE(pixelIs(app, 321, 510, kBlack));
    EXPECT_TRUE(pixelIs(app, 299, 510, kBlack));
}

TEST_F(HeadlessTest, ATurnedClippingNodeClipsToItsBoundingBox) {
    auto scene = Scene::create();
    auto clip = ClippingNode::create(Size(20, 20));
    clip->setAnchorPoint({0.5f, 0.5f});
    clip->setPosition(400, 400);
    clip->setRotation(45); // a diamond reaching 14.1 units out; its bounding box is what clips
    clip->addChild(bigGreen());
    scene->addChild(clip);
    app.show(scene);
    app.step();
    EXPECT_TRUE(pixelIs(app, 400, 400, kGreen));
    EXPECT_TRUE(pixelIs(app, 412, 412, kGreen)); // outside the diamond, inside its box
    EXPECT_TRUE(pixelIs(app, 416, 400, kBlack));
    EXPECT_TRUE(pixelIs(app, 400, 384, kBlack));
}

TEST_F(HeadlessTest, AnInvisibleOrOffScreenClipDrawsNothingAndLeaksNoClip) {
    auto scene = Scene::create();
    auto gone = ClippingNode::create(Size(50, 50));
    gone->setPosition(-500, -500); // clips everything away
    gone->addChild(bigGreen());
    scene->addChild(gone);
    auto hidden = ClippingNode::create(Size(50, 50));
    hidden->setVisible(false);
    hidden->addChild(bigGreen());
    scene->addChild(hidden);
    scene->addChild(LayerColor::create(kRed)); // full screen, drawn after both

    app.show(scene);
    app.step();
    EXPECT_TRUE(pixelIs(app, 320, 480, kRed));
    EXPECT_TRUE(pixelIs(app, 1, 1, kRed));
}
