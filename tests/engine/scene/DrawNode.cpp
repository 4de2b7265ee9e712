// Draw nodes: the shapes of dots, thick segments and polygons, even translucency, transform and opacity.
#include "engine/scene/DrawNode.h"
#include "engine/scene/Scene.h"

#include "engine/render/RenderTestUtil.h"

#include <cmath>

using namespace engine;
using namespace render_test;
using testing_support::HeadlessTest;

namespace {
DrawNodePtr showDrawNode(testing_support::Headless& app) {
    auto scene = Scene::create();
    auto d = DrawNode::create();
    scene->addChild(d);
    app.show(scene);
    return d;
}
} // namespace

TEST_F(HeadlessTest, DotsAndSegmentsAreRoundAndAsThickAsAsked) {
    auto d = showDrawNode(app);
    d->setPosition(200, 200);
    d->drawDot({100, 100}, 10, kRed);                    // centre (300, 300) on screen
    d->drawSegment({200, -100}, {300, -100}, 5, kGreen); // (400, 100) to (500, 100)
    app.step();
    EXPECT_TRUE(pixelIs(app, 300, 300, kRed));
    EXPECT_TRUE(pixelIs(app, 308, 300, kRed));
    EXPECT_TRUE(pixelIs(app, 300, 291, kRed));
    EXPECT_TRUE(pixelIs(app, 306, 306, kRed));   // 8.5 from the centre
    EXPECT_TRUE(pixelIs(app, 308, 308, kBlack)); // 11.3 from the centre
    EXPECT_TRUE(pixelIs(app, 311, 300, kBlack));

    EXPECT_TRUE(pixelIs(app, 450, 100, kGreen));
    EXPECT_TRUE(pixelIs(app, 450, 103, kGreen));
    EXPECT_TRUE(pixelIs(app, 450, 106, kBlack));
    EXPECT_TRUE(pixelIs(app, 503, 100, kGreen)); // the round end reaches past the end point
    EXPECT_TRUE(pixelIs(app, 396, 100, kGreen));
    EXPECT_TRUE(pixelIs(app, 506, 100, kBlack));
    EXPECT_TRUE(pixelIs(app, 504, 104, kBlack)); // a square end would cover this corner
}

TEST_F(HeadlessTest, AConcavePolygonIsFilledInsideOnlyAndItsBorderStraddlesTheOutline) {
    auto d = showDrawNode(app);
    // An L: a 20-wide bar up the left and a 20-high bar along the bottom.
    std::vector<Vec2> l = {{100, 400}, {160, 400}, {160, 420}, {120, 420}, {120, 460}, {100, 460}};
    d->drawPolygon(l, kBlue, 4, kYellow);
    d->drawPolygon({{300, 400}, {340, 400}, {340, 440}}, kRed, 0, kYellow); // no border
    app.step();
    EXPECT_TRUE(pixelIs(app, 110, 440, kBlue));
    EXPECT_TRUE(pixelIs(app, 140, 410, kBlue));
    EXPECT_TRUE(pixelIs(app, 140, 440, kBlack)); // the notch stays empty
    EXPECT_TRUE(pixelIs(app, 100, 430, kYellow));
    EXPECT_TRUE(pixelIs(app, 140, 421, kYellow)); // the inner edge of the notch
    EXPECT_TRUE(pixelIs(app, 96, 430, kBlack));
    EXPECT_TRUE(pixelIs(app, 335, 405, kRed));
    EXPECT_TRUE(pixelIs(app, 341, 420, kBlack));
}

TEST_F(HeadlessTest, TranslucentShapesBlendEvenlyWithoutSeams) {
    auto d = showDrawNode(app);
    const Color4B halfRed(255, 0, 0, 128);
    d->drawDot({300, 600}, 20, halfRed);
    d->drawSegment({100, 700}, {200, 760}, 8, halfRed);
    d->drawPolygon({{400, 600}, {480, 600}, {480, 680}, {440, 640}, {400, 680}}, halfRed, 0, kBlack);
    app.step();
    const Color4B once(128, 0, 0, 255);
    // Points on and beside the triangles' shared edges: blended once, like the rest.
    for (auto [x, y] : {std::pair{300, 600},
                        {310, 600},
                        {290, 600},
                        {300, 610},
                        {300, 590},
                        {307, 607},
                        {150, 730},
                        {101, 700},
                        {199, 760},
                        {440, 610},
                        {405, 605},
                        {470, 660},
                        {420, 630}})
        EXPECT_TRUE(pixelIs(app, x, y, once));
}

TEST_F(HeadlessTest, ADrawNodeFollowsItsTransformOpacityAndTintAndClears) {
    auto d = showDrawNode(app);
    d->setPosition(100, 100);
    d->setScale(2);
    d->setOpacity(128);
    d->setColor(Color3B(255, 0, 255));
    d->drawSolidRect({0, 0}, {10, 10}, kWhite); // 100..120 on screen
    d->drawRect({20, 0}, {30, 10}, kWhite);     // an outline, 140..160
    app.step();
    EXPECT_TRUE(pixelIs(app, 101, 101, Color4B(128, 0, 128, 255)));
    EXPECT_TRUE(pixelIs(app, 119, 119, Color4B(128, 0, 128, 255)));
    EXPECT_TRUE(pixelIs(app, 121, 110, kBlack));
    EXPECT_TRUE(pixelIs(app, 140, 110, Color4B(128, 0, 128, 255)));
    EXPECT_TRUE(pixelIs(app, 150, 110, kBlack)); // the outline's inside is empty
    d->clear();
    EXPECT_TRUE(d->isEmpty());
    app.step();
    EXPECT_TRUE(pixelIs(app, 110, 110, kBlack));
}

TEST_F(HeadlessTest, CurvesStaySmoothWhenTheNodeIsScaledUp) {
    auto d = showDrawNode(app);
    d->setPosition(320, 480);
    d->setScale(50);
    d->drawDot({0, 0}, 2, kRed); // 100 on screen
    app.step();
    // 97.5 out, halfway between the corners of a coarse 12-sided circle: only a fine one covers it.
    const float a = 15 * 3.14159265f / 180;
    EXPECT_TRUE(pixelIs(app, int(320 + 97.5f * std::cos(a)), int(480 + 97.5f * std::sin(a)), kRed));
    EXPECT_TRUE(pixelIs(app, 320 + 102, 480, kBlack));
}

TEST_F(HeadlessTest, DegenerateShapesDrawNothingAndDoNotFail) {
    auto d = showDrawNode(app);
    d->drawDot({10, 10}, 0, kRed);
    d->drawDot({10, 10}, 5, Color4B(255, 0, 0, 0));
    d->drawPolygon({{10, 10}, {20, 20}}, kRed, 2, kRed);
    d->drawPolygon({{10, 10}, {10, 10}, {10, 10}}, kRed, 2, kRed);
    EXPECT_TRUE(d->isEmpty());
    d->drawSegment({50, 50}, {50, 50}, 4, kGreen); // a zero-length segment is a dot
    d->drawPolygon({{100, 100}, {140, 100}, {120, 100}, {120, 140}}, kBlue, 0, kBlack); // doubles back
    app.step();
    EXPECT_TRUE(pixelIs(app, 50, 50, kGreen));
    EXPECT_TRUE(pixelIs(app, 115, 105, kBlue));
    EXPECT_TRUE(pixelIs(app, 130, 101, kBlack)); // the spike has no area
    EXPECT_TRUE(pixelIs(app, 56, 50, kBlack));
}
