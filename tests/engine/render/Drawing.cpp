// What sprites, colour layers and render textures put on screen: transforms, flips, opacity, tint, order.
#include "engine/render/SdlRenderer.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include "RenderTestUtil.h"

#include <SDL_image.h>

#include <functional>

using namespace engine;
using namespace render_test;
using testing_support::HeadlessTest;

namespace {

// A point in design units, with y growing upwards, and the colour the finished frame must show
// there. Black probes lie just outside a shape, so they catch one drawn too large or shifted.
struct Probe {
    int x, y;
    Color4B color;
};

// One placement to check. Because build is a function, its nodes and textures are made only when
// the loop reaches the case, and each case gets its own.
struct TransformCase {
    const char* name;
    std::function<NodePtr()> build;
    std::vector<Probe> probes;
};

// Puts a sprite whose four quarters differ in colour at pos. With the anchor left alone the
// quarters meet exactly at pos, so the colour found on each side of it tells how the sprite was
// turned or mirrored.
SpritePtr quadSprite(int w, int h, Vec2 pos) {
    auto s = Sprite::createWithTexture(quadrantTexture(w, h));
    s->setPosition(pos);
    return s;
}

} // namespace

// Builds, shows and steps a new scene for each case, then probes the frame. The expected points
// are worked out by hand from position, anchor, scale and rotation, not taken from the engine's
// own matrices.
TEST_F(HeadlessTest, SpritesDrawWhereTheirTransformsPutThem) {
    const std::vector<TransformCase> cases = {
        {"scaled twice",
         [] {
             // Scaling works about the centre: 20 x 10 becomes 40 x 20, covering 80..120 by
             // 90..110. The black probes at 78, 121, 111 and 88 sit one or two units beyond those
             // edges.
             auto s = quadSprite(20, 10, {100, 100});
             s->setScale(2);
             return s;
         },
         {{85, 105, kRed},
          {115, 105, kGreen},
          {85, 95, kBlue},
          {115, 95, kYellow},
          {78, 100, kBlack},
          {121, 100, kBlack},
          {100, 111, kBlack},
          {100, 88, kBlack}}},
        {"rotated 90 degrees clockwise",
         [] {
             // A quarter turn swaps the sides, so the sprite covers 195..205 by 190..210. Red
             // moves from the upper left to the upper right, which a counterclockwise turn would
             // not give.
             auto s = quadSprite(20, 10, {200, 200});
             s->setRotation(90);
             return s;
         },
         {{203, 207, kRed},
          {197, 207, kBlue},
          {203, 193, kGreen},
          {197, 193, kYellow},
          {207, 200, kBlack},
          {192, 200, kBlack},
          {200, 211, kBlack}}},
        {"rotated 45 degrees",
         [] {
             // The square becomes a diamond reaching 14.1 units from its centre along both axes.
             // (311, 300) is therefore inside, while (308, 308) is outside because 8 + 8 exceeds
             // 14.1; unturned, the square would cover it.
             auto s = Sprite::createWithTexture(Texture::solid(20, 20, kWhite));
             s->setPosition(300, 300);
             s->setRotation(45);
             return s;
         },
         {{311, 300, kWhite},
          {300, 311, kWhite},
          {288, 300, kWhite},
          {300, 288, kWhite},
          {308, 308, kBlack},
          {291, 291, kBlack}}},
        {"anchored at its bottom-left corner",
         [] {
             // The position now names the lower-left corner, so the sprite covers 50..70 by
             // 50..60.
             auto s = quadSprite(20, 10, {50, 50});
             s->setAnchorPoint({0, 0});
             return s;
         },
         {{52, 58, kRed}, {68, 51, kYellow}, {48, 55, kBlack}, {55, 48, kBlack}, {71, 55, kBlack}}},
        {"anchored at its top-right corner",
         [] {
             // Here the position is the upper-right corner, and the sprite extends left and down
             // over 30..50 by 140..150.
             auto s = quadSprite(20, 10, {50, 150});
             s->setAnchorPoint({1, 1});
             return s;
         },
         {{31, 148, kRed}, {48, 141, kYellow}, {51, 145, kBlack}, {40, 151, kBlack}, {28, 145, kBlack}}},
        {"inside a scaled parent",
         [] {
             // The parent's scale applies to the child's offset as well as its size: x starts at
             // 400 + 3 * 10 = 430, and 4 units become 12, so the child covers 430..442 by
             // 400..412.
             auto parent = Node::create();
             parent->setPosition(400, 400);
             parent->setScale(3);
             auto s = quadSprite(4, 4, {10, 0});
             s->setAnchorPoint({0, 0});
             parent->addChild(s);
             return parent;
         },
         {{431, 411, kRed}, {441, 401, kYellow}, {428, 405, kBlack}, {443, 405, kBlack}, {435, 398, kBlack}}},
        {"inside a turned and scaled parent",
         [] {
             // The child's offset doubles to 20, and the clockwise turn points it down instead of
             // right. The child's own picture turns too, which puts red at the upper right of
             // 490..510 by 570..590.
             auto parent = Node::create();
             parent->setPosition(500, 600);
             parent->setRotation(90);
             parent->setScale(2);
             parent->addChild(quadSprite(10, 10, {10, 0})); // lands at (500, 580), 20 units wide
             return parent;
         },
         {{507, 587, kRed}, {493, 573, kYellow}, {493, 587, kBlue}, {500, 592, kBlack}, {512, 580, kBlack}}},
        {"mirrored by a negative x scale",
         [] {
             // A negative scale mirrors about the anchor, here the centre. The covered area stays
             // 90..110 by 295..305 and only the left and right colours change places.
             auto s = quadSprite(20, 10, {100, 300});
             s->setScaleX(-1);
             return s;
         },
         {{105, 303, kRed}, {95, 303, kGreen}, {105, 297, kBlue}, {95, 297, kYellow}}},
        {"mirrored by a negative y scale",
         [] {
             auto s = quadSprite(20, 10, {200, 300});
             s->setScaleY(-1);
             return s;
         },
         {{195, 297, kRed}, {205, 297, kGreen}, {195, 303, kBlue}, {205, 303, kYellow}}},
        {"flipped in x and turned half round",
         [] {
             // A flip in x followed by a half turn equals a mirror in y, so red ends at the lower
             // left. If the flip were ignored, the half turn alone would put red at the lower
             // right.
             auto s = quadSprite(20, 10, {300, 450});
             s->setFlippedX(true);
             s->setRotation(180);
             return s;
         },
         {{295, 447, kRed}, {305, 453, kYellow}, {295, 453, kBlue}, {305, 447, kGreen}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto scene = Scene::create();
        scene->addChild(c.build());
        app.show(scene);
        app.step();
        for (const Probe& p : c.probes)
            EXPECT_TRUE(pixelIs(app, p.x, p.y, p.color));
    }
}

// Each blend is checked once unrotated and once at 30 degrees with the same expected colour, so
// the two drawing paths must agree with each other as well as with the arithmetic.
TEST_F(HeadlessTest, OpacityBlendsAndTintMultipliesOnBothDrawingPaths) {
    struct Case {
        float rotation; // 0 takes the straight copy, 30 the triangles
        uint8_t opacity;
        Color3B tint;
        // want is the white texture times the tint, mixed with below by opacity. For tint (0, 255,
        // 255) at 128 over red, red keeps 255 * 127 / 255 = 127, and green and blue each gain 128.
        Color4B below, want;
    };
    const Case cases[] = {
        {0, 128, {255, 255, 255}, kBlack, {128, 128, 128, 255}},
        {30, 128, {255, 255, 255}, kBlack, {128, 128, 128, 255}},
        {0, 255, {255, 128, 0}, kBlack, {255, 128, 0, 255}},
        {30, 255, {255, 128, 0}, kBlack, {255, 128, 0, 255}},
        {0, 128, {0, 255, 255}, kRed, {127, 128, 128, 255}},
        {30, 128, {0, 255, 255}, kRed, {127, 128, 128, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rotation " + std::to_string(c.rotation) + ", opacity " + std::to_string(c.opacity));
        auto scene = Scene::create();
        scene->addChild(LayerColor::create(c.below));
        auto s = Sprite::createWithTexture(Texture::solid(20, 20, kWhite));
        // The probe reads the sprite's centre, which rotation leaves in place, so edge pixels
        // never enter the comparison.
        s->setPosition(320, 480);
        s->setRotation(c.rotation);
        s->setOpacity(c.opacity);
        s->setColor(c.tint);
        scene->addChild(s);
        app.show(scene);
        app.step();
        EXPECT_TRUE(pixelIs(app, 320, 480, c.want));
    }
}

TEST_F(HeadlessTest, OpaqueAndTranslucentTexturesBlendAsTheirPixelsSay) {
    // Half-transparent pixels blend even when the sprite itself is fully opaque, and a fully opaque
    // texture at opacity 255 simply covers.
    auto scene = Scene::create();
    scene->addChild(LayerColor::create(kBlue));
    auto glass = Sprite::createWithTexture(Texture::solid(20, 20, Color4B(255, 0, 0, 128)));
    glass->setPosition(100, 100);
    auto paper = Sprite::createWithTexture(Texture::solid(20, 20, kRed));
    paper->setPosition(200, 100);
    scene->addChild(glass);
    scene->addChild(paper);
    app.show(scene);
    app.step();
    // The texel's alpha of 128 gives 128 of red and leaves 255 - 128 = 127 of the blue below.
    EXPECT_TRUE(pixelIs(app, 100, 100, Color4B(128, 0, 127, 255)));
    EXPECT_TRUE(pixelIs(app, 200, 100, kRed));
}

TEST_F(HeadlessTest, LaterSiblingsAndHigherZDrawOnTopAndNegativeZChildrenGoUnderTheirParent) {
    auto scene = Scene::create();
    auto sprite = [](Color4B c, Vec2 pos, int size) {
        auto s = Sprite::createWithTexture(Texture::solid(size, size, c));
        s->setPosition(pos);
        return s;
    };
    // All three are 40 wide and overlap: red covers 80..120, green 90..130 and blue 100..140. Red
    // and green share z 1, so the order of adding decides between them.
    auto red = sprite(kRed, {100, 700}, 40);
    auto green = sprite(kGreen, {110, 700}, 40);
    auto blue = sprite(kBlue, {120, 700}, 40);
    scene->addChild(red, 1);
    scene->addChild(green, 1);
    scene->addChild(blue, 0);                   // lowest z: under both though added last
    auto under = sprite(kYellow, {20, 20}, 80); // centred on green's centre, larger than it
    // The child's z of -1 counts only within green. It is drawn just before green itself, hence
    // after red and blue, and covers 70..150 by 660..740.
    green->addChild(under, -1);
    app.show(scene);
    app.step();
    EXPECT_TRUE(pixelIs(app, 112, 700, kGreen));  // green over red and its own child
    EXPECT_TRUE(pixelIs(app, 85, 700, kYellow));  // green's child over red, which was drawn earlier
    EXPECT_TRUE(pixelIs(app, 135, 700, kYellow)); // and over blue, the lowest z
    EXPECT_TRUE(pixelIs(app, 110, 735, kYellow));
}

// Draws one scene from several kinds of content, saves it, then decodes the file through
// SDL_image, so the checks see what was written to disk and not the renderer's memory.
TEST_F(HeadlessTest, ASceneScreenshotIsAReadablePng) {
    auto scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(30, 60, 90, 255)));
    auto file = Sprite::create("tests/fixtures/render/red16.png");
    file->setPosition(100, 100);
    scene->addChild(file);
    auto turned = quadSprite(40, 40, {500, 800});
    turned->setRotation(30);
    scene->addChild(turned);
    auto half = LayerColor::create(Color4B(255, 255, 255, 128), 100, 100);
    half->setPosition(400, 100);
    scene->addChild(half);
    auto shapes = DrawNode::create();
    shapes->drawDot({200, 500}, 30, kMagenta);
    shapes->drawSegment({300, 400}, {500, 600}, 6, kGreen);
    scene->addChild(shapes);
    app.show(scene);
    app.step();
    ASSERT_TRUE(app.warnings().empty()) << app.warnings().front();

    std::string path = ::testing::TempDir() + "render_scene_screenshot.png";
    ASSERT_TRUE(app.screenshot(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 fixes the byte order as red, green, blue, alpha on any machine, which lets the lambda
    // below index the bytes directly.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    ASSERT_EQ(rgba->w, 640);
    ASSERT_EQ(rgba->h, 960);
    // Rows in the file run from the top while design y runs from the bottom, so y 0 is row 959.
    // Rows are stepped by pitch, since a surface may pad them.
    auto at = [&](int x, int yFromBottom) {
        const uint8_t* p =
            static_cast<uint8_t*>(rgba->pixels) + size_t(959 - yFromBottom) * rgba->pitch + x * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_TRUE(testing_support::near(at(100, 100), kRed));
    EXPECT_TRUE(testing_support::near(at(10, 10), Color4B(30, 60, 90, 255)));
    // White at alpha 128 over (30, 60, 90): 30 * 127 / 255 + 128 is about 143, and likewise 158
    // and 173.
    EXPECT_TRUE(testing_support::near(at(450, 150), Color4B(143, 158, 173, 255)));
    EXPECT_TRUE(testing_support::near(at(200, 500), kMagenta));
    EXPECT_TRUE(testing_support::near(at(400, 500), kGreen));
    // Turned 30 degrees clockwise: the upper-left quarter now sits up and right of where it was.
    EXPECT_TRUE(testing_support::near(at(495, 812), kRed));
    EXPECT_TRUE(testing_support::near(at(505, 788), kYellow));
    SDL_FreeSurface(rgba);
}

TEST_F(HeadlessTest, ARenderTextureKeepsWhatWasDrawnIntoItAndTheScreenKeepsItsClip) {
    Renderer* r = app.director().getRenderer();
    TexturePtr rt = r->createRenderTexture(32, 16);
    ASSERT_NE(rt, nullptr);

    r->beginFrame(kBlack);
    r->pushClip(Rect(0, 0, 320, 960)); // the left half of the screen
    // setRenderTarget returns the target it replaces, with null standing for the screen. Both
    // calls check that value, as a caller needs it to restore the earlier target.
    EXPECT_EQ(r->setRenderTarget(rt.get()), nullptr);
    r->clear(Color4B(0, 0, 0, 0));
    // Unclipped inside the texture: its whole right half turns green.
    r->drawSolidRect(Size(16, 16), AffineTransform::translation(16, 0), kGreen, BlendMode::None);
    EXPECT_EQ(r->setRenderTarget(nullptr), rt.get());
    // Asks for the whole screen, but the clip pushed before the switch must still hold, leaving
    // the right half black.
    r->drawSolidRect(Size(640, 960), AffineTransform::identity(), kBlue, BlendMode::None);
    r->popClip();
    r->endFrame();
    EXPECT_TRUE(pixelIs(app, 100, 500, kBlue));
    EXPECT_TRUE(pixelIs(app, 500, 500, kBlack)); // the screen's clip came back with the screen

    auto scene = Scene::create();
    auto s = Sprite::createWithTexture(rt);
    s->setPosition(100, 100); // covers 84..116 x 92..108
    scene->addChild(LayerColor::create(kRed));
    scene->addChild(s);
    app.show(scene);
    app.step();
    EXPECT_TRUE(pixelIs(app, 110, 100, kGreen));
    EXPECT_TRUE(pixelIs(app, 90, 100, kRed)); // transparent left half shows what is below
    EXPECT_TRUE(pixelIs(app, 120, 100, kRed));
}

TEST(WindowRenderer, AScreenshotOfAScaledWindowHasTheDesignSize) {
    testing_support::Headless app(testing_support::Backend::Null);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
    for (WindowDrawing drawing : {WindowDrawing::Sdl, WindowDrawing::Engine}) {
        SCOPED_TRACE(drawing == WindowDrawing::Sdl ? "sdl" : "engine");
        // The design is taller than the dummy display, so the window opens scaled down.
        WindowOptions o;
        o.drawing = drawing;
        std::string why;
        auto w = createWindowRenderer(Size(640, 960), o, &why);
        if (!w) GTEST_SKIP() << "no window could be opened";
        // rfind from position 0 is a prefix test: the text must begin with the kind of drawing
        // that was asked for.
        EXPECT_EQ(why.rfind(drawing == WindowDrawing::Sdl ? "sdl (" : "engine (", 0), 0u) << why;
        Renderer& r = w->renderer();
        r.beginFrame(kBlue);
        // Covers the top right corner, 540..640 by 860..960. The samples below stay 20 units or
        // more from its edges, and the wider tolerance of 8 leaves room for the scaling.
        r.drawSolidRect(Size(100, 100), AffineTransform::translation(540, 860), kRed, BlendMode::Alpha);
        r.endFrame();
        PixelImage img = r.readPixels();
        ASSERT_EQ(img.width, 640);
        ASSERT_EQ(img.height, 960);
        EXPECT_TRUE(testing_support::near(img.at(20, 20), kBlue, 8));
        EXPECT_TRUE(testing_support::near(img.at(600, 920), kRed, 8));
        EXPECT_TRUE(testing_support::near(img.at(500, 920), kBlue, 8));
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
