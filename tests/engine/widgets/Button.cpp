// Button touch phases, clicks, swallowing, disabled state and the pressed zoom.
#include "engine/widgets/Button.h"

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Layer.h"

#include "UiFixture.h"

#include <functional>
#include <vector>

using namespace engine;
using namespace engine::widgets;
using ui_test::UiTest;

namespace {

ButtonPtr makeButton(Vec2 at) {
    auto b = Button::create("btn_green.png", "", "btn_grey.png", TextureResType::Plist); // 120 x 48
    b->setPosition(at);
    return b;
}

struct Recorder {
    std::vector<TouchEventType> phases;
    int clicks = 0;
    void attach(Widget& w) {
        w.addTouchEventListener([this](Widget*, TouchEventType t) { phases.push_back(t); });
        w.addClickEventListener([this](Widget*) { ++clicks; });
    }
};

} // namespace

TEST_F(UiTest, ButtonReportsEveryPhaseAndClicksOnlyWhenReleasedInside) {
    auto b = makeButton(Vec2(200, 200));
    scene->addChild(b);
    Recorder r;
    r.attach(*b);

    app.touchDown(200, 200);
    EXPECT_TRUE(b->isHighlighted());
    app.touchMove(210, 205);
    app.touchMove(400, 400); // leaves the button: no longer pressed
    EXPECT_FALSE(b->isHighlighted());
    app.touchUp(400, 400);
    EXPECT_EQ(r.phases, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Moved,
                                                     TouchEventType::Moved, TouchEventType::Canceled}));
    EXPECT_EQ(r.clicks, 0);

    r.phases.clear();
    app.touchDown(190, 190);
    app.touchMove(400, 400);
    app.touchMove(200, 200); // back inside before letting go
    app.touchUp(200, 200);
    EXPECT_EQ(r.phases.back(), TouchEventType::Ended);
    EXPECT_EQ(r.clicks, 1);
    EXPECT_EQ(static_cast<int>(TouchEventType::Canceled), 3);

    app.tap(500, 500); // a touch that starts outside is not the button's at all
    EXPECT_EQ(r.clicks, 1);
}

TEST_F(UiTest, TopmostButtonSwallowsTheTouchUnlessToldNotTo) {
    // A listener behind everything, two overlapping buttons; the later one is drawn on top.
    auto back = Layer::create();
    scene->addChild(back);
    int behind = 0;
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch&) { return ++behind, true; };
    app.director().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, back.get());
    auto under = makeButton(Vec2(200, 200)), over = makeButton(Vec2(220, 200));
    scene->addChild(under);
    scene->addChild(over);
    Recorder ru, ro;
    ru.attach(*under);
    ro.attach(*over);

    app.tap(210, 200);
    EXPECT_EQ(ro.clicks, 1);
    EXPECT_EQ(ru.clicks, 0);
    EXPECT_EQ(behind, 0);

    over->setSwallowTouches(false);
    app.tap(210, 200);
    EXPECT_EQ(ro.clicks, 2);
    EXPECT_EQ(ru.clicks, 1); // the one below took it too, and swallowed it
    EXPECT_EQ(behind, 0);

    app.tap(600, 900); // on no button: the layer's listener has it
    EXPECT_EQ(behind, 1);
}

TEST_F(UiTest, DisabledButtonTakesNoTouchAndShowsItsDisabledImage) {
    auto b = makeButton(Vec2(200, 200));
    scene->addChild(b);
    Recorder r;
    r.attach(*b);
    EXPECT_EQ(b->getInspectFrame(), "btn_green.png");
    b->setEnabled(false);
    EXPECT_EQ(b->getInspectFrame(), "btn_grey.png");
    app.tap(200, 200);
    EXPECT_TRUE(r.phases.empty());
    b->setEnabled(true);
    b->setTouchEnabled(false);
    app.tap(200, 200);
    EXPECT_TRUE(r.phases.empty());
    b->setTouchEnabled(true);
    app.tap(200, 200);
    EXPECT_EQ(r.clicks, 1);
}

TEST_F(UiTest, PressedZoomGrowsTheLookWhileHeldAndKeepsTheHitArea) {
    auto b = makeButton(Vec2(200, 200));
    b->setPressedActionEnabled(true);
    b->setTitleText("Go");
    scene->addChild(b);
    app.touchDown(200, 200);
    app.step(4);
    EXPECT_NEAR(b->getCurrentZoom(), 1.1f, 1e-4);
    EXPECT_EQ(b->getScale(), 1.f); // the node itself keeps its scale
    app.touchUp(200, 200);
    app.step(4);
    EXPECT_NEAR(b->getCurrentZoom(), 1.f, 1e-4);
    EXPECT_EQ(b->getInspectText(), "Go");
}

TEST_F(UiTest, AButtonThatRemovesItselfWhenClickedIsSafe) {
    auto b = makeButton(Vec2(200, 200));
    scene->addChild(b);
    int clicks = 0;
    b->addClickEventListener([&](Widget* w) {
        ++clicks;
        w->removeFromParent();
    });
    b.reset(); // the scene holds the only reference
    app.tap(200, 200);
    app.step();
    app.tap(200, 200);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(UiTest, AButtonSwitchedOffDuringItsOwnTouchDropsThePressedLookAndDoesNotClick) {
    // Each way of switching a button off, made from its own touch-began callback (as the lucky
    // wheel's start button does), must leave it unpressed, without a click, and usable again.
    struct Case {
        const char* what;
        std::function<void(Button&)> off, on;
    };
    const Case cases[] = {
        {"touch off", [](Button& b) { b.setTouchEnabled(false); },
         [](Button& b) { b.setTouchEnabled(true); }},
        {"disabled", [](Button& b) { b.setEnabled(false); }, [](Button& b) { b.setEnabled(true); }},
        {"hidden", [](Button& b) { b.setVisible(false); }, [](Button& b) { b.setVisible(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto b = makeButton(Vec2(200, 200));
        b->loadTexturePressed("btn_grey.png", TextureResType::Plist);
        scene->addChild(b);
        int clicks = 0;
        b->addClickEventListener([&](Widget*) { ++clicks; });
        b->addTouchEventListener([&](Widget* w, TouchEventType t) {
            if (t == TouchEventType::Began) c.off(*static_cast<Button*>(w));
        });
        app.touchDown(200, 200);
        EXPECT_FALSE(b->isHighlighted());
        app.touchMove(201, 200);
        app.touchUp(200, 200);
        EXPECT_FALSE(b->isHighlighted());
        EXPECT_EQ(clicks, 0);
        b->addTouchEventListener(nullptr);
        c.on(*b);
        EXPECT_EQ(b->getInspectFrame(), "btn_green.png");
        app.tap(200, 200);
        EXPECT_EQ(clicks, 1);
        b->removeFromParent();
    }
}
