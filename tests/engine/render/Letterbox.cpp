// The letterbox: where the design area sits in windows of every shape, and the way back from a
// window position (mouse points, normalised fingers) to design coordinates.
#include "engine/render/Letterbox.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Letterbox;
using engine::Size;
using engine::Vec2;

namespace {

struct WindowShape {
    const char* name;
    int windowW, windowH, drawableW, drawableH;
    float scale;
    int offsetX, offsetY;
    Vec2 windowPoint; ///< a mouse position in window points
    Vec2 design;      ///< where it lands
};

TEST(Letterbox, MapsWindowPointsToTheDesignAreaAtEveryWindowShape) {
    const WindowShape cases[] = {
        {"design size", 640, 960, 640, 960, 1, 0, 0, {320, 710}, {320, 250}},
        // The first window of a 1280x1024 screen: a click on the centre of the title's OPTION button.
        {"smaller", 580, 870, 580, 870, 0.90625f, 0, 0, {290, 643.4375f}, {320, 250}},
        {"wide, bars left and right", 1200, 900, 1200, 900, 0.9375f, 320, 0, {600, 450}, {320, 480}},
        {"tall, bars above and below", 640, 1160, 640, 1160, 1, 0, 100, {0, 100}, {0, 960}},
        {"HiDPI: twice the pixels", 580, 870, 1160, 1740, 1.8125f, 0, 0, {290, 643.4375f}, {320, 250}},
        {"full screen 1920x1080", 1920, 1080, 1920, 1080, 1.125f, 533, 0, {960, 1080}, {320.33f, 0}},
    };
    for (const WindowShape& c : cases) {
        SCOPED_TRACE(c.name);
        Letterbox b = Letterbox::fit(Size(640, 960), c.windowW, c.windowH, c.drawableW, c.drawableH);
        EXPECT_FLOAT_EQ(b.scale, c.scale);
        EXPECT_EQ(b.offsetX, c.offsetX);
        EXPECT_EQ(b.offsetY, c.offsetY);
        Vec2 p = b.windowToDesign(c.windowPoint.x, c.windowPoint.y);
        EXPECT_NEAR(p.x, c.design.x, 0.01);
        EXPECT_NEAR(p.y, c.design.y, 0.01);
        // A finger at the same place, as a fraction of the window, lands on the same point.
        Vec2 f = b.normalizedToDesign(c.windowPoint.x / float(c.windowW), c.windowPoint.y / float(c.windowH));
        EXPECT_NEAR(f.x, c.design.x, 0.01);
        EXPECT_NEAR(f.y, c.design.y, 0.01);
    }
}

TEST(Letterbox, PositionsInTheBarsLieOutsideAndClampToTheNearestEdge) {
    Letterbox b = Letterbox::fit(Size(640, 960), 1200, 900, 1200, 900);
    Vec2 bar = b.windowToDesign(100, 450); // in the left bar
    EXPECT_FALSE(b.contains(bar));
    EXPECT_LT(bar.x, 0);
    Vec2 above = b.windowToDesign(700, -50); // beyond the window's top edge (a captured mouse)
    EXPECT_GT(above.y, 960);
    EXPECT_EQ(b.clampToDesign(above), Vec2(b.windowToDesign(700, -50).x, 960));
    EXPECT_EQ(b.clampToDesign(Vec2(-30, -5)), Vec2(0, 0));
    EXPECT_TRUE(b.contains(Vec2(640, 960))) << "the edges belong to the area";
    EXPECT_EQ(b.pixelRect().origin, Vec2(300, 0));
    EXPECT_FLOAT_EQ(b.pixelRect().size.width, 600);
}

TEST(Letterbox, ADegenerateWindowStillGivesAUsableBox) {
    Letterbox b = Letterbox::fit(Size(640, 960), 0, 0, 0, 0);
    EXPECT_GT(b.scale, 0);
    Vec2 p = b.windowToDesign(0, 0);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

} // namespace
