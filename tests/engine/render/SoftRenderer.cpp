// The software rasterizer: blend arithmetic, shared polygon edges, the deferred clear, and busy
// pictures that must not depend on the number of drawing threads nor stray far from SDL's renderer.
#include "engine/render/SoftRenderer.h"

#include "engine/render/Raster.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include "RenderTestUtil.h"

#include <cmath>
#include <cstdlib>

using namespace engine;
using namespace render_test;
using testing_support::HeadlessTest;

namespace soft_renderer_test {

/// What SDL documents for its blend modes, on straight colours.
static Color4B reference(Color4B dst, Color4B src, raster::Blend blend) {
    auto mix = [&](int d, int s) {
        if (blend == raster::Blend::Copy) return s;
        if (blend == raster::Blend::Add) return std::min(255, d + s * src.a / 255);
        return (s * src.a + d * (255 - src.a)) / 255;
    };
    int a = blend == raster::Blend::Copy  ? src.a
            : blend == raster::Blend::Add ? dst.a
                                          : src.a + dst.a * (255 - src.a) / 255;
    return Color4B(uint8_t(mix(dst.r, src.r)), uint8_t(mix(dst.g, src.g)), uint8_t(mix(dst.b, src.b)),
                   uint8_t(a));
}

/// A scene that takes every drawing path: opaque and translucent copies, turned, scaled, mirrored,
/// tinted and additive sprites, shapes, a translucent layer and clipped content.
static ScenePtr busyScene() {
    auto scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(30, 40, 60, 255)));
    auto paper = quadrantTexture(64, 48);
    auto glass = Texture::solid(40, 40, Color4B(250, 200, 90, 150));
    uint32_t seed = 99;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1 << 24);
    };
    for (int i = 0; i < 160; ++i) {
        auto s = Sprite::createWithTexture(i % 3 ? paper : glass);
        s->setPosition(next() * 640, next() * 960);
        if (i % 4) s->setRotation(next() * 360);
        if (i % 5 == 0) s->setScale(0.4f + next() * 2.5f);
        s->setFlippedX(i % 7 == 0);
        s->setOpacity(uint8_t(i % 6 ? 255 : 90 + i % 150));
        if (i % 8 == 0) s->setColor(Color3B(uint8_t(next() * 255), 200, uint8_t(next() * 255)));
        if (i % 9 == 0) s->setBlendMode(BlendMode::Additive);
        scene->addChild(s);
    }
    auto shapes = DrawNode::create();
    shapes->drawDot({320, 480}, 90, Color4B(255, 0, 128, 160));
    shapes->drawSegment({40, 900}, {600, 60}, 12, Color4B(0, 255, 0, 200));
    shapes->drawPolygon({{100, 100}, {300, 140}, {200, 320}}, Color4B(0, 0, 255, 120), 3, kWhite);
    scene->addChild(shapes);
    auto veil = LayerColor::create(Color4B(255, 255, 255, 60), 640, 200);
    veil->setPosition(0, 380);
    scene->addChild(veil);
    auto clip = ClippingNode::create(Size(200, 150));
    clip->setPosition(400, 700);
    auto big = Sprite::createWithTexture(paper);
    big->setScale(5);
    big->setRotation(20);
    clip->addChild(big);
    scene->addChild(clip);
    return scene;
}

static PixelImage render(testing_support::Headless& app, std::unique_ptr<Renderer> renderer) {
    app.director().setRenderer(std::move(renderer));
    app.show(busyScene());
    app.step();
    return app.director().getRenderer()->readPixels();
}

} // namespace soft_renderer_test

using namespace soft_renderer_test;

TEST(Raster, BlendsMatchSdlsStraightAlphaRulesOnEveryPath) {
    // Spans of 1 and 11 pixels take the one-pixel and the four-pixel loops.
    const Color4B below[] = {Color4B(0, 0, 0, 255), Color4B(200, 100, 50, 255), Color4B(10, 250, 128, 255)};
    const Color4B drawn[] = {Color4B(255, 255, 255, 255), Color4B(255, 0, 0, 128), Color4B(30, 140, 220, 77),
                             Color4B(250, 250, 10, 1), Color4B(0, 0, 0, 0)};
    const raster::Blend blends[] = {raster::Blend::Over, raster::Blend::Add, raster::Blend::Copy};
    for (raster::Blend blend : blends)
        for (Color4B d : below)
            for (Color4B s : drawn)
                for (int width : {1, 11}) {
                    SCOPED_TRACE("blend " + std::to_string(int(blend)) + " " + str(s) + " on " + str(d) +
                                 ", " + std::to_string(width) + " wide");
                    const Color4B want = reference(d, s, blend);
                    const raster::IRect all{0, 0, width, 1};
                    // A fill of the colour itself.
                    raster::Image filled(width, 1, raster::premultiply(d));
                    raster::fill(filled, all, all, raster::premultiply(s), blend);
                    // A copy of white texels tinted by it.
                    raster::Image copied(width, 1, raster::premultiply(d));
                    raster::Image white(width, 1, 0xFFFFFFFFu);
                    raster::copy(copied, all, all, white, 0, 0, false, false, raster::premultiply(s), blend);
                    // A polygon sampling texels of the colour.
                    raster::Image sampled(width, 1, raster::premultiply(d));
                    raster::Image texels(4, 4, raster::premultiply(s));
                    raster::Corner quad[4] = {
                        {0, 0, 0, 0}, {float(width), 0, 4, 0}, {float(width), 1, 4, 4}, {0, 1, 0, 4}};
                    raster::polygon(sampled, all, quad, 4, &texels, raster::IRect{0, 0, 4, 4}, blend);
                    // Compared as they would show: colours times their alpha.
                    auto shown = [](raster::Pixel p) {
                        return Color4B(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24));
                    };
                    const Color4B wanted = shown(raster::premultiply(want));
                    for (const raster::Image* img : {&filled, &copied, &sampled})
                        for (int x = 0; x < width; ++x) {
                            Color4B got = shown(img->pixels[size_t(x)]);
                            EXPECT_TRUE(testing_support::near(got, wanted, 2))
                                << str(got) << " wanted " << str(wanted);
                        }
                }
}

TEST(Raster, PolygonsThatShareAnEdgeDrawEachPixelOnce) {
    // Half-transparent white over black: a pixel drawn twice would come out lighter, one left out black.
    raster::Image img(64, 64, 0xFF000000u);
    const raster::IRect all{0, 0, 64, 64};
    const raster::Pixel half = raster::premultiply(Color4B(255, 255, 255, 128));
    // A square cut along a slanted diagonal, and a fan of thin triangles around a centre off the grid.
    raster::Corner a{3.3f, 2.7f, 0, 0, half}, b{40.6f, 5.1f, 0, 0, half}, c{37.2f, 30.9f, 0, 0, half},
        d{6.1f, 28.4f, 0, 0, half};
    raster::Corner t1[3] = {a, b, c}, t2[3] = {a, c, d};
    raster::polygon(img, all, t1, 3, nullptr, {}, raster::Blend::Over);
    raster::polygon(img, all, t2, 3, nullptr, {}, raster::Blend::Over);
    const raster::Corner centre{47.37f, 47.61f, 0, 0, half};
    const int spokes = 17;
    for (int i = 0; i < spokes; ++i) {
        auto rim = [&](int k) {
            float t = 6.2831853f * float(k % spokes) / spokes;
            return raster::Corner{centre.x + 14 * std::cos(t), centre.y + 14 * std::sin(t), 0, 0, half};
        };
        raster::Corner tri[3] = {centre, rim(i), rim(i + 1)};
        raster::polygon(img, all, tri, 3, nullptr, {}, raster::Blend::Over);
    }
    int drawn = 0;
    for (raster::Pixel p : img.pixels) {
        uint32_t r = (p >> 16) & 255;
        EXPECT_TRUE(r == 0 || r == 128) << "a pixel of red " << r;
        drawn += r == 128;
    }
    EXPECT_GT(drawn, 900); // about 1000 for the square and 600 for the fan
}

TEST(Raster, TexturesDrawnLargerThanTheirTexelsAreFilteredAndOthersTakeTheNearestTexel) {
    // Two texels, black then white, beside an atlas neighbour of red that must never bleed in.
    raster::Image tex(3, 1, 0xFF000000u);
    tex.pixels[1] = 0xFFFFFFFFu, tex.pixels[2] = 0xFFFF0000u;
    tex.opaque = true;
    const raster::IRect texels{0, 0, 2, 1};
    auto draw = [&](float width, float h, float turn) {
        raster::Image img(40, 40, 0xFF0000FFu);
        const float c = std::cos(turn), s = std::sin(turn);
        auto at = [&](float x, float y, float u, float v) {
            return raster::Corner{20 + (x - width / 2) * c - (y - h / 2) * s,
                                  20 + (x - width / 2) * s + (y - h / 2) * c, u, v, 0xFFFFFFFFu};
        };
        raster::Corner q[4] = {at(0, 0, 0, 0), at(width, 0, 2, 0), at(width, h, 2, 1), at(0, h, 0, 1)};
        raster::polygon(img, raster::IRect{0, 0, 40, 40}, q, 4, &tex, texels, raster::Blend::Over);
        return img;
    };
    // Eight times as wide: the two ends keep their colours, the middle runs from dark to light.
    raster::Image wide = draw(16, 4, 0);
    std::vector<int> row;
    for (int x = 12; x < 28; ++x) {
        const raster::Pixel p = wide.row(20)[x];
        EXPECT_EQ((p >> 16) & 255, p & 255) << "red came in at x " << x;
        row.push_back(int(p & 255));
    }
    EXPECT_EQ(row.front(), 0);
    EXPECT_EQ(row.back(), 255);
    int between = 0;
    for (size_t i = 1; i < row.size(); ++i) {
        EXPECT_GE(row[i], row[i - 1]);
        between += row[i] > 0 && row[i] < 255;
    }
    EXPECT_GE(between, 6);
    // Not enlarged (each texel on a pixel, turned): only the texels' own colours.
    raster::Image turned = draw(2, 1, 0.5f);
    for (raster::Pixel p : turned.pixels)
        EXPECT_TRUE(p == 0xFF000000u || p == 0xFFFFFFFFu || p == 0xFF0000FFu) << std::hex << p;
}

TEST(Raster, UnusableShapesDrawNothing) {
    const float nan = std::nanf(""), inf = INFINITY;
    const raster::Corner cases[][3] = {
        {{nan, 0}, {10, 0}, {0, 10}}, {{0, 0}, {inf, 0}, {0, 10}},    {{0, 0}, {10, 10}, {20, 20}},
        {{5, 5}, {5, 5}, {5, 5}},     {{0, 0}, {1e9f, 0}, {0, 1e9f}},
    };
    for (const auto& tri : cases) {
        raster::Image img(32, 32, 0xFF000000u);
        raster::Image tex(4, 4, 0xFFFFFFFFu);
        raster::polygon(img, raster::IRect{0, 0, 32, 32}, tri, 3, &tex, raster::IRect{0, 0, 4, 4},
                        raster::Blend::Copy);
        for (raster::Pixel p : img.pixels)
            ASSERT_EQ(p, 0xFF000000u);
    }
    // A copy whose texels would lie outside its image draws nothing rather than reading past it.
    raster::Image img(32, 32, 0xFF000000u), tex(8, 8, 0xFFFFFFFFu);
    raster::copy(img, raster::IRect{0, 0, 32, 32}, raster::IRect{0, 0, 8, 8}, tex, 4, 0, false, false,
                 0xFFFFFFFFu, raster::Blend::Copy);
    for (raster::Pixel p : img.pixels)
        ASSERT_EQ(p, 0xFF000000u);
}

TEST_F(HeadlessTest, TheClearColourShowsWhereTheFirstOpaquePictureDoesNotReach) {
    // The clear waits for the first drawing and is dropped only when that covers the whole screen;
    // a clip or a smaller picture must not lose it.
    struct Case {
        const char* name;
        bool clipped;
        float width;
    };
    for (const Case& c : {Case{"full screen", false, 640}, Case{"clipped to the left half", true, 640},
                          Case{"half as wide", false, 320}}) {
        SCOPED_TRACE(c.name);
        app.director().setClearColor(Color4B(0, 0, 255, 255));
        auto scene = Scene::create();
        auto clip = ClippingNode::create(Size(c.clipped ? 320.f : 640.f, 960));
        clip->setClippingEnabled(c.clipped);
        auto paper = Sprite::createWithTexture(Texture::solid(int(c.width), 960, kRed));
        paper->setAnchorPoint({0, 0});
        clip->addChild(paper);
        scene->addChild(clip);
        app.show(scene);
        app.step();
        EXPECT_TRUE(pixelIs(app, 100, 500, kRed));
        EXPECT_TRUE(pixelIs(app, 500, 500, c.width == 640 && !c.clipped ? kRed : kBlue));
    }
}

TEST_F(HeadlessTest, ABusyPictureIsTheSameOnOneThreadAndOnSeveral) {
    const PixelImage one = render(app, std::make_unique<SoftRenderer>(Size(640, 960), 1));
    for (int threads : {3, 4}) {
        const PixelImage many = render(app, std::make_unique<SoftRenderer>(Size(640, 960), threads));
        ASSERT_EQ(many.rgba.size(), one.rgba.size());
        EXPECT_TRUE(many.rgba == one.rgba) << threads << " threads drew another picture";
    }
}

TEST_F(HeadlessTest, ABusyPictureIsTheSameWithTheCpusWideLoopsOrWithout) {
    if (raster::availableWideLoops() < raster::WideLoops::Avx2)
        GTEST_SKIP()
            << "no eight-wide loops here (a CPU without AVX2, or a build with PIPPALO_PORTABLE_PIXELS)";
    const PixelImage avx2 = render(app, std::make_unique<SoftRenderer>(Size(640, 960), 1));
    raster::setWideLoops(raster::WideLoops::None);
    const PixelImage narrow = render(app, std::make_unique<SoftRenderer>(Size(640, 960), 1));
    raster::setWideLoops(raster::WideLoops::Avx2);
    EXPECT_TRUE(avx2.rgba == narrow.rgba);
}

TEST_F(HeadlessTest, ABusyPictureLooksAsSdlsSoftwareRendererDrawsIt) {
    // The two rasterize edges by slightly different rules, so only edge pixels may differ.
    const PixelImage ours = render(app, std::make_unique<SoftRenderer>(Size(640, 960), 2));
    const PixelImage sdl = render(app, createSdlSurfaceRenderer(Size(640, 960)));
    EXPECT_TRUE(testing_support::picturesAgree(ours, sdl));
}
