// System-font text: font look-up, measuring, wrapping, CJK fallback glyphs, effects and the cache.
#include "engine/widgets/Label.h"
#include "engine/render/Raster.h"
#include "engine/widgets/FontLibrary.h"
#include "engine/widgets/TextRenderer.h"

#include "UiFixture.h"

#include <SDL.h>

using namespace engine;
using namespace engine::widgets;
using ui_test::UiTest;

namespace {

// Checks system-font text from font look-up to pixels on screen. The first tests ask the shared
// font library and text renderer directly for paths, sizes, line breaks and rendered alpha; the
// later ones put labels in the running scene and step frames. The renderer and its cache are
// reached through one shared instance, so the cache tests compare counts against a baseline or
// clear the cache first. Two small helpers turn a rendered text into comparable alpha bytes.
TextStyle style(float size = 24) {
    TextStyle s;
    s.fontSize = size;
    return s;
}

// The alpha channel of a rendered text, row by row.
std::vector<uint8_t> alphaOf(const RenderedText& r) {
    std::vector<uint8_t> out;
    const auto* img = r.texture ? r.texture->getRasterImage().get() : nullptr;
    // A text without a texture or raster image gives an empty vector, so callers assert that it is
    // not empty before comparing.
    if (!img) return out;
    // Alpha sits in the top byte of a pixel.
    for (engine::raster::Pixel p : img->pixels)
        out.push_back(uint8_t(p >> 24));
    return out;
}

// Counts pixels with alpha above 128, so the faint edges of smoothed glyphs do not count as ink.
size_t inkedPixels(const std::vector<uint8_t>& a) {
    size_t n = 0;
    for (uint8_t v : a)
        n += v > 128;
    return n;
}

} // namespace

TEST_F(UiTest, FontNamesThatAreNotInstalledMapToTheLatinSans) {
    FontLibrary& lib = FontLibrary::getInstance();
    const std::string& sans = lib.latinSansPath();
    ASSERT_FALSE(sans.empty());
    EXPECT_NE(sans.find("DejaVuSans"), std::string::npos);
    EXPECT_EQ(lib.resolve("Helvetica"), sans);
    EXPECT_EQ(lib.resolve("No Such Font Family"), sans);
    EXPECT_EQ(lib.resolve(""), sans);
    EXPECT_NE(lib.resolve("DejaVu Serif"), sans); // an installed family is used as such
    EXPECT_NE(lib.cjkFallbackPath().find("DroidSansFallback"), std::string::npos);
}

TEST_F(UiTest, TextMeasuresByItsGlyphsAndWrapsAtTheLineWidth) {
    TextRenderer& tr = TextRenderer::getInstance();
    Size narrow = tr.measure("iiii", style()), wide = tr.measure("WWWW", style());
    EXPECT_GT(wide.width, narrow.width);
    EXPECT_EQ(wide.height, narrow.height);
    EXPECT_GT(tr.measure("Hello, world", style()).width, tr.measure("Hello", style()).width);
    EXPECT_GT(tr.measure("Hello", style(48)).width, tr.measure("Hello", style(24)).width);

    Size cjk = tr.measure("中文日本語", style());
    // Five glyphs at size 24 should come to about 120; the bounds allow 96 to 144.
    EXPECT_GT(cjk.width, 5 * 24 * 0.8f); // five full-width glyphs
    EXPECT_LT(cjk.width, 5 * 24 * 1.2f);

    TextStyle wrapped = style();
    // The width limits the lines; the height of 0 leaves the text free to grow downwards.
    wrapped.dimensions = Size(100, 0);
    const TextLayout& lay = tr.layout("alpha beta gamma delta", wrapped);
    EXPECT_GE(lay.lines.size(), 2u);
    for (auto& line : lay.lines)
        EXPECT_LE(line.width, 100.5f);
    // The content takes the full width asked for, not that of its longest line.
    EXPECT_EQ(lay.contentSize.width, 100);
    EXPECT_GT(lay.contentSize.height, 1.5f * narrow.height);
    // Chinese wraps between any two characters; a word longer than the line is cut.
    EXPECT_GE(tr.layout("一二三四五六七八九十", wrapped).lines.size(), 2u);
    EXPECT_GE(tr.layout("Supercalifragilistic", wrapped).lines.size(), 2u);
    EXPECT_EQ(tr.layout("one\ntwo", style()).lines.size(), 2u);
    // Empty text has no height either, not that of one blank line.
    EXPECT_EQ(tr.measure("", style()), Size(0, 0));
}

TEST_F(UiTest, CjkTextRendersRealGlyphsThroughTheFallbackFont) {
    TextRenderer& tr = TextRenderer::getInstance();
    // The same number of characters: ideographs, kana, and code points no font has (boxes).
    auto han = alphaOf(tr.render("中文字", style(32)));
    auto kana = alphaOf(tr.render("ひらが", style(32)));
    auto boxes = alphaOf(tr.render("\xEE\x80\x80\xEE\x80\x81\xEE\x80\x82", style(32))); // U+E000..E002
    // Without these checks an empty result would differ from the boxes and pass the comparisons
    // below.
    ASSERT_FALSE(han.empty());
    ASSERT_FALSE(kana.empty());
    EXPECT_GT(inkedPixels(han), 100u);
    EXPECT_GT(inkedPixels(kana), 100u);
    EXPECT_NE(han, boxes);
    EXPECT_NE(kana, boxes);
    // The ideographs come from the CJK font, the Latin letters from the sans.
    const TextLayout& mixed = tr.layout("Score 得点 100", style());
    ASSERT_EQ(mixed.lines.size(), 1u);
    // At least three runs: the Latin start, the two ideographs, and the digits after them.
    EXPECT_GE(mixed.lines[0].runs.size(), 3u);
}

TEST_F(UiTest, LabelSizeFollowsTextAndEffectsAndRedrawsComeFromTheCache) {
    auto label = Label::createWithSystemFont("Cached 缓存", "Helvetica", 24);
    Size plain = label->getContentSize();
    EXPECT_GT(plain.width, 0);
    label->enableOutline(Color4B(0, 0, 0, 255), 1.5f);
    // An outline of 1.5 adds 4 to each axis, which is 2 on either side.
    EXPECT_EQ(label->getContentSize(), Size(plain.width + 4, plain.height + 4));
    label->enableShadow(Color4B(0, 0, 0, 255), Vec2(5, -3), 1, 0.3f);
    EXPECT_EQ(label->getContentSize(), Size(plain.width + 4, plain.height + 4)); // the shadow falls outside

    scene->addChild(label);
    label->setPosition(320, 480);
    TextRenderer& tr = TextRenderer::getInstance();
    app.step();
    // The baseline is read after a frame has drawn the label, so its own rasterising is already
    // counted.
    uint64_t afterFirst = tr.getRasterCount();
    const RenderedText& r = label->getRendered();
    ASSERT_NE(r.texture, nullptr);
    EXPECT_GE(r.texture->getPixelsWide(), int(plain.width + 4 + 5)); // room for the shadow
    app.step(3);
    // A second label with equal text and effects shows that the cache goes by content, not by
    // label object.
    auto twin = Label::createWithSystemFont("Cached 缓存", "Helvetica", 24);
    twin->enableOutline(Color4B(0, 0, 0, 255), 1.5f);
    twin->enableShadow(Color4B(0, 0, 0, 255), Vec2(5, -3), 1, 0.3f);
    scene->addChild(twin);
    app.step();
    EXPECT_EQ(tr.getRasterCount(), afterFirst); // same text, same look: no new rasterising
    label->setString("Changed");
    app.step();
    // Only the changed label needs new pixels; the twin still shows the old text.
    EXPECT_EQ(tr.getRasterCount(), afterFirst + 1);
}

TEST_F(UiTest, TextCacheStaysBounded) {
    TextRenderer& tr = TextRenderer::getInstance();
    // Starts from an empty cache, as the renderer instance is shared.
    tr.clearCache();
    // Each number is a different text, so 50 more than the limit forces entries out.
    for (size_t i = 0; i < TextRenderer::MAX_CACHE_ENTRIES + 50; ++i)
        tr.render(std::to_string(i), style(10));
    EXPECT_LE(tr.getCacheEntries(), TextRenderer::MAX_CACHE_ENTRIES);
    EXPECT_LE(tr.getCacheBytes(), TextRenderer::MAX_CACHE_BYTES);
    // Rules out passing by keeping nothing at all.
    EXPECT_GT(tr.getCacheBytes(), 0u);
}

TEST_F(UiTest, LabelDrawsItsGlyphsInItsColourWhereItStands) {
    auto label =
        Label::createWithSystemFont("\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88", "Helvetica", 40); // full blocks
    label->setTextColor(Color4B(255, 0, 0, 255));
    // With the anchor in the corner the label spans from (100, 100) to that point plus its size,
    // which the sample points below rely on.
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(100, 100);
    scene->addChild(label);
    app.step();
    Size s = label->getContentSize();
    // The middle of the blocks is solid red; outside the label the clear colour remains.
    EXPECT_TRUE(testing_support::near(app.pixel(int(100 + s.width / 2), int(100 + s.height / 2)),
                                      Color4B(255, 0, 0, 255), 8));
    EXPECT_TRUE(testing_support::near(app.pixel(int(100 + s.width + 10), 110), Color4B(0, 0, 0, 255)));
}
