// Images of widgets: frames stored turned in their atlas, nine-slicing, and the loading bar's cut.
#include "engine/widgets/ImageView.h"
#include "engine/widgets/LoadingBar.h"

#include "UiFixture.h"

using namespace engine;
using namespace engine::widgets;
using testing_support::near;
using ui_test::UiTest;

namespace {
const Color4B RED(255, 0, 0, 255), GREEN(0, 255, 0, 255), BLUE(0, 0, 255, 255), YELLOW(255, 255, 0, 255);
const Color4B BORDER(120, 60, 20, 255), BLACK(0, 0, 0, 255);

ImageViewPtr placed(const std::string& frame, Vec2 at, Size size, bool scale9) {
    auto v = ImageView::create(frame, TextureResType::Plist);
    v->setScale9Enabled(scale9);
    v->setAnchorPoint(Vec2(0, 0));
    v->setPosition(at);
    v->setContentSize(size);
    return v;
}
} // namespace

TEST_F(UiTest, FramesStoredTurnedDrawUprightStretchedOrNineSliced) {
    ASSERT_TRUE(
        app.director().getSpriteFrameCache().addSpriteFramesWithFile("tests/fixtures/render/atlas.plist"));
    // The 8 x 4 quadrant image (red, green above blue, yellow), once stored upright and once turned,
    // drawn at twice its size and magnified ten times: 160 x 80 on screen. Nine-sliced with caps of
    // 3 x 1 image pixels, each corner shows its own quadrant's colour over 30 x 10 pixels.
    for (const char* name : {"upright.png", "turned.png"})
        for (bool scale9 : {false, true}) {
            SCOPED_TRACE(std::string(name) + (scale9 ? " nine-sliced" : " stretched"));
            scene->removeAllChildren();
            auto v = placed(name, Vec2(100, 100), Size(16, 8), scale9);
            v->setCapInsets(Rect(3, 1, 2, 2));
            v->setScale(10);
            scene->addChild(v);
            app.step();
            EXPECT_TRUE(near(app.pixel(105, 175), RED));
            EXPECT_TRUE(near(app.pixel(255, 175), GREEN));
            EXPECT_TRUE(near(app.pixel(105, 105), BLUE));
            EXPECT_TRUE(near(app.pixel(255, 105), YELLOW));
        }
}

TEST_F(UiTest, NineSliceKeepsItsBordersWhereStretchingWouldWidenThem) {
    // panel_bg.png is 48 x 48 with a 4-pixel border; at 200 x 100 a plain stretch makes it 16 wide.
    scene->addChild(placed("panel_bg.png", Vec2(100, 100), Size(200, 100), true));
    scene->addChild(placed("panel_bg.png", Vec2(100, 300), Size(200, 100), false));
    app.step();
    EXPECT_TRUE(near(app.pixel(101, 150), BORDER, 10));
    EXPECT_FALSE(near(app.pixel(108, 150), BORDER, 10));
    EXPECT_TRUE(near(app.pixel(101, 350), BORDER, 10));
    EXPECT_TRUE(near(app.pixel(108, 350), BORDER, 10));
}

TEST_F(UiTest, LoadingBarShowsItsPercentFromEitherEnd) {
    auto bar = LoadingBar::create("bar_fill.png", TextureResType::Plist, 50);
    bar->setScale9Enabled(true);
    bar->setAnchorPoint(Vec2(0, 0));
    bar->setPosition(100, 100);
    bar->setContentSize(Size(300, 20));
    scene->addChild(bar);
    app.step();
    EXPECT_FALSE(near(app.pixel(175, 110), BLACK, 30));
    EXPECT_TRUE(near(app.pixel(325, 110), BLACK));
    bar->setDirection(LoadingBar::Direction::Right);
    bar->setPercent(150); // held at 100
    EXPECT_EQ(bar->getPercent(), 100);
    bar->setPercent(25);
    app.step();
    EXPECT_TRUE(near(app.pixel(175, 110), BLACK));
    EXPECT_FALSE(near(app.pixel(360, 110), BLACK, 30));
}
