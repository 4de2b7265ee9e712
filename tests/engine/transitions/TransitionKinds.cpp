// What the transitions draw, read back from the software backend: a red scene going, a blue one coming.
#include "engine/scene/Layer.h"
#include "engine/transitions/TransitionCrossFade.h"
#include "engine/transitions/TransitionFactory.h"
#include "engine/transitions/TransitionFade.h"
#include "engine/transitions/TransitionFromEdge.h"
#include "engine/transitions/TransitionTurnOffTiles.h"

#include "common/Headless.h"

#include <algorithm>

using namespace engine;
using testing_support::HeadlessTest;
using testing_support::near;

namespace {
const Color4B RED(255, 0, 0, 255), BLUE(0, 0, 255, 255);

ScenePtr solid(Color4B c) {
    auto s = Scene::create();
    s->addChild(LayerColor::create(c));
    return s;
}
} // namespace

class TransitionLooks : public HeadlessTest {
  protected:
    /// Shows the red scene, then starts a 0.5 s transition into the blue one.
    void start(const TransitionPtr& t) {
        ASSERT_TRUE(t);
        app.show(t);
    }
    ScenePtr red = solid(RED), blue = solid(BLUE);
    void SetUp() override { app.show(red); }
};

TEST_F(TransitionLooks, CrossFadeMixesBothScenesHalfWay) {
    start(TransitionCrossFade::create(0.5f, blue));
    EXPECT_TRUE(near(app.pixel(320, 480), RED)); // the entering frame shows the old scene as it was
    app.step(15);
    for (auto [x, y] : {std::pair{5, 5}, {320, 480}, {635, 955}})
        EXPECT_TRUE(near(app.pixel(x, y), Color4B(127, 0, 128, 255), 2)) << x << "," << y;
    app.step(15);
    EXPECT_TRUE(near(app.pixel(320, 480), BLUE));
}

TEST_F(TransitionLooks, FadeShowsItsColourAtTheMidpoint) {
    start(TransitionFade::create(0.5f, blue, Color3B(0, 255, 0)));
    app.step(8); // a quarter of the way (8 of 30 frames): red giving way to green
    Color4B q = app.pixel(320, 480);
    EXPECT_GT(q.r, 60);
    EXPECT_GT(q.g, 100);
    EXPECT_EQ(q.b, 0);
    app.step(7);
    EXPECT_TRUE(near(app.pixel(320, 480), Color4B(0, 255, 0, 255)));
    app.step(8); // three quarters: green giving way to blue
    Color4B r = app.pixel(320, 480);
    EXPECT_EQ(r.r, 0);
    EXPECT_GT(r.g, 60);
    EXPECT_GT(r.b, 100);
}

TEST_F(TransitionLooks, MoveInCoversTheOldSceneFromItsEdge) {
    start(TransitionMoveInL::create(0.5f, blue));
    app.step(15);
    // Eased out: at half time the new scene's right edge is at sqrt(0.5) of the width (x = 452).
    EXPECT_TRUE(near(app.pixel(440, 480), BLUE));
    EXPECT_TRUE(near(app.pixel(465, 480), RED));
    EXPECT_TRUE(near(app.pixel(5, 5), BLUE));
    EXPECT_TRUE(near(app.pixel(635, 955), RED));
}

TEST_F(TransitionLooks, EveryKindShowsBothScenesOnTheWay) {
    // Sampled over the duration, each kind must show some of the old and some of the new scene,
    // start as the old scene and end as the new one.
    for (TransitionKind kind : TransitionFactory::kinds()) {
        app.show(solid(RED));
        auto t = TransitionFactory::create(kind, 0.5f, solid(BLUE));
        app.show(t);
        bool sawRed = false, sawBlue = false;
        for (int frame = 1; frame < 30; ++frame) {
            app.step(1);
            if (frame % 4 != 1) continue;
            PixelImage img = app.director().getRenderer()->readPixels();
            for (int y = 8; y < 960; y += 48)
                for (int x = 8; x < 640; x += 48) {
                    Color4B c = img.at(x, y);
                    sawRed |= c.r > 200 && c.b < 50;
                    sawBlue |= c.b > 200 && c.r < 50;
                }
        }
        EXPECT_TRUE(sawRed && sawBlue) << TransitionFactory::className(kind);
        app.step(1);
        EXPECT_TRUE(near(app.pixel(320, 480), BLUE)) << TransitionFactory::className(kind);
    }
}

TEST_F(TransitionLooks, TurnOffTilesOrderIsRepeatableAndVariesWithTheSeed) {
    auto t = TransitionTurnOffTiles::create(0.5f, blue);
    std::vector<int> order = t->turnOffOrder(216);
    EXPECT_EQ(order, t->turnOffOrder(216));
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 216; ++i)
        ASSERT_EQ(sorted[size_t(i)], i); // every tile exactly once
    t->setSeed(99);
    EXPECT_NE(order, t->turnOffOrder(216));

    // Half the tiles are off half-way: about half the screen is blue.
    start(t);
    app.step(15);
    PixelImage img = app.director().getRenderer()->readPixels();
    int blueTiles = 0, tiles = 0;
    for (int j = 0; j < 18; ++j)
        for (int i = 0; i < 12; ++i, ++tiles)
            blueTiles += img.at(i * 640 / 12 + 26, j * 960 / 18 + 26).b > 200;
    EXPECT_EQ(blueTiles, 108);
    EXPECT_EQ(tiles, 216);
}
