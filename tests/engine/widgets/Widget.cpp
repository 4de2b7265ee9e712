// Hit testing of widgets under anchors, scales, rotation, clipping and visibility.
#include "engine/widgets/Widget.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Layout.h"

#include "UiFixture.h"

using namespace engine;
using namespace engine::widgets;
using ui_test::UiTest;

namespace {

struct HitCase {
    const char* what;
    Vec2 anchor, position;
    float scale, rotation;
    Vec2 parentPosition;
    float parentScale;
    Vec2 inside, outside;
};

} // namespace

TEST_F(UiTest, HitTestFollowsAnchorScaleRotationAndParents) {
    // A 100 x 50 widget in a parent; each case names one point inside and one just outside.
    const HitCase cases[] = {
        {"centre anchor", {0.5f, 0.5f}, {200, 300}, 1, 0, {0, 0}, 1, {151, 276}, {149, 300}},
        {"corner anchor, scale 2", {0, 0}, {100, 100}, 2, 0, {0, 0}, 1, {299, 199}, {301, 150}},
        {"top-right anchor", {1, 1}, {300, 300}, 1, 0, {0, 0}, 1, {201, 251}, {301, 290}},
        // Turned 90 degrees clockwise about its centre: 50 wide and 100 high.
        {"rotated 90", {0.5f, 0.5f}, {200, 200}, 1, 90, {0, 0}, 1, {220, 245}, {240, 200}},
        {"rotated 45", {0.5f, 0.5f}, {200, 200}, 1, 45, {0, 0}, 1, {230, 170}, {230, 230}},
        {"parent moved and halved", {0, 0}, {0, 0}, 1, 0, {100, 100}, 0.5f, {149, 124}, {151, 110}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto parent = Node::create();
        parent->setPosition(c.parentPosition);
        parent->setScale(c.parentScale);
        auto w = Widget::create();
        w->setContentSize(Size(100, 50));
        w->setAnchorPoint(c.anchor);
        w->setPosition(c.position);
        w->setScale(c.scale);
        w->setRotation(c.rotation);
        parent->addChild(w);
        EXPECT_TRUE(w->hitTest(c.inside));
        EXPECT_FALSE(w->hitTest(c.outside));
    }
}

TEST_F(UiTest, AWidgetScaledToNothingIsNeverHit) {
    auto w = Widget::create();
    w->setContentSize(Size(100, 50));
    w->setPosition(200, 200);
    w->setScale(0);
    EXPECT_FALSE(w->hitTest(Vec2(200, 200)));
    EXPECT_FALSE(w->hitTest(Vec2(0, 0)));
}

TEST_F(UiTest, TouchesRespectClippingAndVisibilityOfAncestors) {
    // A clipping layout of 100 x 100 at (100, 100); a button sticks out of its right edge.
    auto clip = Layout::create();
    clip->setContentSize(Size(100, 100));
    clip->setPosition(100, 100);
    clip->setClippingEnabled(true);
    auto holder = Node::create();
    auto button = Button::create("btn_green.png", "", "", TextureResType::Plist); // 120 x 48
    button->setPosition(100, 50);                                                 // spans x 40..160 in clip
    int clicks = 0;
    button->addClickEventListener([&](Widget*) { ++clicks; });
    holder->addChild(button);
    clip->addChild(holder);
    scene->addChild(clip);

    EXPECT_TRUE(button->hitTest(Vec2(250, 150)));                        // inside the button...
    EXPECT_FALSE(button->isClippingParentContainsPoint(Vec2(250, 150))); // ...but clipped away
    app.tap(250, 150);
    EXPECT_EQ(clicks, 0);
    app.tap(190, 150);
    EXPECT_EQ(clicks, 1);

    holder->setVisible(false); // a hidden ancestor takes the button off the stage for touches
    app.tap(190, 150);
    EXPECT_EQ(clicks, 1);
    holder->setVisible(true);
    clip->setEnabled(false); // so does a disabled ancestor widget
    app.tap(190, 150);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, LookUpByNameSearchesTheWholeTreeAndKindsAreReported) {
    auto root = Layout::create();
    auto mid = Node::create(); // a plain node between widgets does not hide what is below it
    auto deep = Button::create();
    deep->setName("btn_deep");
    mid->addChild(deep);
    root->addChild(mid);
    EXPECT_EQ(root->getWidgetByName("btn_deep"), deep);
    EXPECT_EQ(root->find<Button>("btn_deep"), deep);
    EXPECT_EQ(root->getWidgetByName("nothing"), nullptr);
    EXPECT_EQ(deep->getKind(), WidgetKind::Button);
    EXPECT_EQ(deep->getDescription(), "Button");
    EXPECT_EQ(root->getDescription(), "Layout");
}
