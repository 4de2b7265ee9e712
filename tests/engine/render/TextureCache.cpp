// The texture cache: cached loads, loads on the worker thread, removal, pixel formats, the memory report.
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include "RenderTestUtil.h"

#include <fstream>
#include <iterator>
#include <thread>

using namespace engine;
using namespace render_test;
using testing_support::HeadlessTest;

namespace {
const std::string kRed16 = "tests/fixtures/render/red16.png";
const std::string kQuad = "tests/fixtures/render/quad8x4.png";
const std::string kAtlas = "tests/fixtures/render/atlas.png";
TextureCache& cache() {
    return Director::getInstance()->getTextureCache();
}

// The default format is a setting that outlives an engine reset: every test that changes it puts it back.
struct DefaultFormat {
    explicit DefaultFormat(PixelFormat f) { cache().setDefaultPixelFormat(f); }
    ~DefaultFormat() { cache().setDefaultPixelFormat(PixelFormat::RGBA8888); }
};
} // namespace

TEST_F(HeadlessTest, ALoadedImageIsCachedUntilRemoved) {
    TexturePtr a = cache().addImage(kRed16);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache().addImage("./" + kRed16), a);
    EXPECT_EQ(cache().getTextureForKey(kRed16), a);
    EXPECT_EQ(a->getContentSize(), Size(16, 16));

    cache().removeTexture(a);
    EXPECT_EQ(cache().getTextureForKey(kRed16), nullptr);
    TexturePtr b = cache().addImage(kRed16);
    EXPECT_NE(b, a); // loaded afresh
    cache().removeTextureForKey(kRed16);
    EXPECT_EQ(cache().getTextureForKey(kRed16), nullptr);

    EXPECT_EQ(cache().addImage("tests/fixtures/render/nowhere.png"), nullptr);
    EXPECT_EQ(app.warnings().size(), 1u);
    EXPECT_TRUE(app.warnings().empty() || app.warnings()[0].find("nowhere.png") != std::string::npos);
}

TEST_F(HeadlessTest, AsyncLoadsDecodeAwayAndCallBackOnTheGameThreadInALaterFrame) {
    const auto game = std::this_thread::get_id();
    struct Result {
        bool called = false;
        TexturePtr tex;
        std::thread::id thread;
    };
    Result red, quad, missing, again;
    auto into = [](Result& r) {
        return [&r](TexturePtr t) {
            r.called = true;
            r.tex = std::move(t);
            r.thread = std::this_thread::get_id();
        };
    };
    cache().addImageAsync(kRed16, into(red));
    cache().addImageAsync(kQuad, into(quad));
    cache().addImageAsync("tests/fixtures/render/nowhere.png", into(missing));
    cache().waitForAsync(); // decoded, but only handed over by the next frame
    EXPECT_FALSE(red.called || quad.called || missing.called);
    EXPECT_EQ(cache().getTextureForKey(kRed16), nullptr);
    app.step();
    ASSERT_TRUE(red.called && quad.called && missing.called);
    EXPECT_EQ(red.thread, game);
    EXPECT_EQ(quad.thread, game);
    EXPECT_EQ(missing.thread, game);
    ASSERT_NE(red.tex, nullptr);
    ASSERT_NE(quad.tex, nullptr);
    EXPECT_EQ(quad.tex->getContentSize(), Size(8, 4));
    EXPECT_EQ(missing.tex, nullptr);
    EXPECT_EQ(app.warnings().size(), 1u);
    EXPECT_EQ(cache().addImage(kRed16), red.tex); // now cached

    // A cached image also answers in a later frame, never inside the call.
    cache().addImageAsync(kRed16, into(again));
    EXPECT_FALSE(again.called);
    app.step();
    EXPECT_TRUE(again.called);
    EXPECT_EQ(again.tex, red.tex);

    // The texture a callback gets draws.
    auto scene = Scene::create();
    auto s = Sprite::createWithTexture(quad.tex);
    s->setPosition(100, 100);
    s->setScale(4);
    scene->addChild(s);
    app.show(scene);
    app.step();
    EXPECT_TRUE(pixelIs(app, 90, 104, kRed));
}

TEST_F(HeadlessTest, AsyncLoadsStillPendingWhenTheEngineResetsAreDroppedSafely) {
    bool called = false;
    for (int i = 0; i < 4; ++i)
        cache().addImageAsync(kAtlas, [&](TexturePtr) { called = true; });
    app.director().reset(); // waits for the worker and drops the hand-overs
    app.step(2);
    EXPECT_FALSE(called);
    EXPECT_EQ(cache().getTextureForKey(kAtlas), nullptr);
}

TEST_F(HeadlessTest, TheDefaultPixelFormatAppliesToLaterLoads) {
    struct Case {
        PixelFormat format;
        bool async;
    };
    const Case cases[] = {{PixelFormat::RGBA8888, false},
                          {PixelFormat::RGBA4444, false},
                          {PixelFormat::RGB565, false},
                          {PixelFormat::RGB888, false},
                          {PixelFormat::RGBA4444, true}};
    DefaultFormat restore(PixelFormat::RGBA8888);
    TexturePtr before = cache().addImage(kQuad);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.format));
        cache().removeTextureForKey(kRed16);
        cache().setDefaultPixelFormat(c.format);
        TexturePtr t;
        if (c.async) {
            cache().addImageAsync(kRed16, [&](TexturePtr got) { t = std::move(got); });
            cache().waitForAsync();
            app.step();
        } else {
            t = cache().addImage(kRed16);
        }
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getPixelFormat(), c.format);
        // One premultiplied copy of 32-bit pixels, whatever precision the format keeps.
        EXPECT_EQ(t->getMemoryBytes(), 16u * 16u * 4u);
        // Still red whatever the layout.
        auto scene = Scene::create();
        auto s = Sprite::createWithTexture(t);
        s->setPosition(50, 50);
        scene->addChild(s);
        app.show(scene);
        app.step();
        EXPECT_TRUE(pixelIs(app, 50, 50, kRed));
    }
    // A texture loaded before keeps its format.
    EXPECT_EQ(before->getPixelFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(cache().getTextureForKey(kQuad), before);
}

TEST_F(HeadlessTest, TheMemoryReportListsEveryTextureAndTheTotal) {
    DefaultFormat restore(PixelFormat::RGBA8888);
    TexturePtr atlas = cache().addImage(kAtlas);
    TexturePtr quad = cache().addImage(kQuad);
    cache().setDefaultPixelFormat(PixelFormat::RGB565);
    TexturePtr red = cache().addImage(kRed16);
    ASSERT_TRUE(atlas && quad && red);
    EXPECT_EQ(cache().getTotalBytes(), 32u * 32 * 4 + 8 * 4 * 4 + 16 * 16 * 4);
    auto infos = cache().getTextureInfos();
    ASSERT_EQ(infos.size(), 3u);
    for (const auto& i : infos) {
        SCOPED_TRACE(i.path);
        EXPECT_EQ(i.useCount, 1); // held here once, beside the cache
        size_t want = i.path.find("atlas.png") != std::string::npos   ? 4096u
                      : i.path.find("red16.png") != std::string::npos ? 1024u
                                                                      : 128u;
        EXPECT_EQ(i.bytes, want);
    }
    std::string report = cache().getCachedTextureInfo();
    for (const char* want : {"atlas.png\" rc=1 32 x 32 = 4 KB", "quad8x4.png\" rc=1 8 x 4",
                             "red16.png\" rc=1 16 x 16", "3 textures"})
        EXPECT_NE(report.find(want), std::string::npos) << want << "\n" << report;

    quad.reset();
    cache().removeUnusedTextures();
    EXPECT_EQ(cache().getTextureInfos().size(), 2u);
    EXPECT_EQ(cache().getTotalBytes(), 32u * 32 * 4 + 16 * 16 * 4);
}

// A JPEG cut short does not load, and the warning names it, on both the direct and the background
// path; a whole one loads without a word.
TEST_F(HeadlessTest, ATruncatedJpegIsRefusedWithAWarningNamingIt) {
    std::ifstream in(std::string(PIPPALO_SOURCE_DIR) + "/res/images/Background.jpg", std::ios::binary);
    std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(whole.size(), 1000u);
    const std::string dir = ::testing::TempDir();
    const std::string good = dir + "/whole.jpg", cut = dir + "/cut.jpg";
    std::ofstream(good, std::ios::binary) << whole;
    std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() / 2);

    EXPECT_NE(cache().addImage(good), nullptr);
    EXPECT_TRUE(app.warnings().empty()) << app.warnings()[0];
    EXPECT_EQ(cache().addImage(cut), nullptr);
    ASSERT_EQ(app.warnings().size(), 1u);
    EXPECT_NE(app.warnings()[0].find(cut), std::string::npos) << app.warnings()[0];

    cache().removeAllTextures();
    bool called = false, loaded = true;
    cache().addImageAsync(cut, [&](TexturePtr t) {
        called = true;
        loaded = t != nullptr;
    });
    cache().waitForAsync();
    app.step();
    EXPECT_TRUE(called);
    EXPECT_FALSE(loaded);
    ASSERT_EQ(app.warnings().size(), 2u);
    EXPECT_NE(app.warnings()[1].find(cut), std::string::npos) << app.warnings()[1];
}

// Finished decodes reach the game before whatever was posted after they were asked for, however
// fast the worker was: a headless run sees the same order on any machine.
TEST_F(HeadlessTest, FinishedDecodesComeFirstInTheOrderAskedWhateverTheWorkersTiming) {
    std::vector<std::string> seen;
    cache().addImageAsync(kRed16, [&](TexturePtr) { seen.push_back("red"); });
    Director::getInstance()->post([&] { seen.push_back("posted"); });
    cache().addImageAsync(kQuad, [&](TexturePtr) { seen.push_back("quad"); });
    cache().waitForAsync();
    app.step();
    EXPECT_EQ(seen, (std::vector<std::string>{"red", "quad", "posted"}));
}
