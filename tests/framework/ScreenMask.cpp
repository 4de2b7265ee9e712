// The screen mask: one at a time, swallowing touches, forgotten with its scene.
#include "src/framework/ScreenMask.h"
#include "common/FrameworkFixture.h"
#include "src/framework/display.h"

using testing_support::FrameworkTest;

// Lays a screen-sized button under the mask and counts the touches that reach it before, during
// and after the mask is up. A second show replaces the first mask, and hide takes the current one
// off and lets touches through again.
TEST_F(FrameworkTest, TheScreenMaskIsOneAndSwallowsTouches) {
    auto scene = display::newScene("under");
    int touches = 0;
    auto button = display::newLayout();
    button->setContentSize(engine::Size(UI_VSIZE.w, UI_VSIZE.h));
    button->setTouchEnabled(true);
    button->addTouchEventListener(
        [&](engine::widgets::Widget*, engine::widgets::TouchEventType) { ++touches; });
    scene->addChild(button);
    app.show(scene);
    app.tap(100, 100);
    // Proves that the button can be reached at all; otherwise the zero counted under the mask
    // would mean nothing.
    ASSERT_GT(touches, 0);
    touches = 0;

    auto first = ScreenMask::show();
    auto second = ScreenMask::show(128, 900);
    // The second show took the first mask out of the scene, so one hide is enough to clear the
    // screen.
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(ScreenMask::current(), second);
    EXPECT_EQ(second->getLocalZOrder(), 900);
    EXPECT_EQ(second->getContentSize().height, UI_VSIZE.h);
    app.step(1);
    app.tap(100, 100);
    EXPECT_EQ(touches, 0);

    ScreenMask::hide();
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(ScreenMask::current(), nullptr);
    app.tap(100, 100);
    EXPECT_GT(touches, 0);
}

TEST_F(FrameworkTest, AMaskLeavingWithItsSceneIsForgotten) {
    app.show(display::newScene("one"));
    auto mask = ScreenMask::show(50);
    app.show(display::newScene("two"));
    // hide was not called: the scene switch alone must make the mask forgotten, or current would
    // name a mask of the old scene.
    EXPECT_EQ(ScreenMask::current(), nullptr);
    auto other = display::newLayout();
    display::getRunningScene()->addChild(other);
    ScreenMask::hide(); // nothing to hide, and nothing else is touched
    EXPECT_NE(other->getParent(), nullptr);
}
