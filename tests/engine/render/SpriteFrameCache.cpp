// Atlases: reading frames (turned, trimmed), drawing them, rejecting malformed files whole, removal by file.
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include "RenderTestUtil.h"

#include <algorithm>

using namespace engine;
using namespace render_test;
using testing_support::HeadlessTest;

namespace {

// Ends in a slash because the tests append bare file names to it.
const std::string kDir = "tests/fixtures/render/";

// Asks the director on every call, so no reference to the cache is kept from one test to the next.
SpriteFrameCache& frames() {
    return Director::getInstance()->getSpriteFrameCache();
}

// Gives the 1-based line on which the first occurrence of needle starts, by counting the newlines
// before it. A needle that spans lines therefore counts from its first character. A missing needle
// fails the test, and the clamp to the text's length then keeps npos from running the iterator
// past the end.
int lineOf(const std::string& text, const std::string& needle) {
    size_t at = text.find(needle);
    EXPECT_NE(at, std::string::npos) << needle;
    return 1 + int(std::count(text.begin(), text.begin() + ptrdiff_t(std::min(at, text.size())), '\n'));
}

// An atlas whose "frames" dictionary holds a good frame and then `frame`.
std::string atlasWith(const std::string& frame) {
    return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n"
           "<key>good.png</key>\n<dict>\n<key>frame</key>\n<string>{{0,0},{4,4}}</string>\n</dict>\n"
           "<key>bad.png</key>\n" +
           frame + "\n</dict>\n</dict>\n</plist>\n";
}

std::string frameDict(const std::string& rect, const std::string& more = "") {
    return "<dict>\n<key>frame</key>\n<string>" + rect + "</string>\n" + more + "</dict>";
}

} // namespace

TEST_F(HeadlessTest, AnAtlasGivesFramesWithTheirRectanglesTurnsOffsetsAndSizes) {
    ASSERT_TRUE(frames().addSpriteFramesWithFile(kDir + "atlas.plist"));
    EXPECT_TRUE(app.warnings().empty());
    EXPECT_TRUE(frames().isSpriteFramesWithFileLoaded(kDir + "atlas.plist"));
    auto upright = frames().getSpriteFrameByName("upright.png");
    auto turned = frames().getSpriteFrameByName("turned.png");
    auto trimmed = frames().getSpriteFrameByName("trimmed.png");
    // Stops the test here if a frame is missing, since the checks below dereference all three.
    ASSERT_TRUE(upright && turned && trimmed);
    EXPECT_EQ(upright->rect, Rect(0, 0, 8, 4));
    EXPECT_FALSE(upright->rotated);
    EXPECT_EQ(turned->rect, Rect(10, 0, 4, 8)); // as stored: turned, so taller than wide
    EXPECT_TRUE(turned->rotated);
    EXPECT_EQ(turned->getTrimmedSize(), Size(8, 4));
    EXPECT_EQ(trimmed->offset, Vec2(2, -3));
    EXPECT_EQ(trimmed->originalSize, Size(12, 12));
    // Two null textures would also compare equal, so the next line rules that out.
    EXPECT_EQ(upright->texture, turned->texture);
    ASSERT_NE(upright->texture, nullptr);
    EXPECT_EQ(upright->texture->getPixelsWide(), 32);
}

TEST_F(HeadlessTest, ATurnedFrameDrawsUprightAndATrimmedFrameSitsAtItsOffset) {
    ASSERT_TRUE(frames().addSpriteFramesWithFile(kDir + "atlas.plist"));
    auto scene = Scene::create();
    // At scale 4 an 8 x 4 frame centred on (100, 100) covers 84..116 x 92..108, and each colour
    // fills a 16 x 8 quarter, so the samples below fall well inside one colour.
    auto place = [&](const char* name, Vec2 pos) {
        auto s = Sprite::createWithSpriteFrameName(name);
        s->setPosition(pos);
        s->setScale(4);
        scene->addChild(s);
        return s;
    };
    place("upright.png", {100, 100});
    place("turned.png", {200, 100});
    // The flip has to mirror the picture as seen, not as stored: red moves from the left to the
    // right at the same height. Mirroring along the stored axis would swap top and bottom instead.
    place("turned.png", {300, 100})->setFlippedX(true);
    auto trimmed = place("trimmed.png", {300, 300});
    // The content size is the untrimmed one, so the position centres the full 12 x 12 area,
    // 276..324 on screen, and not the small image.
    EXPECT_EQ(trimmed->getContentSize(), Size(12, 12));
    app.show(scene);
    app.step();
    // Each sprite is 32 x 16 on screen; the upright one and the turned one look the same.
    for (int x : {100, 200}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(pixelIs(app, x - 10, 104, kRed));
        EXPECT_TRUE(pixelIs(app, x + 10, 104, kGreen));
        EXPECT_TRUE(pixelIs(app, x - 10, 96, kBlue));
        EXPECT_TRUE(pixelIs(app, x + 10, 96, kYellow));
        // One pixel past the right edge and, below, one past the top. A turned frame drawn without
        // turning it back would be 16 x 32 and cover the point at height 109.
        EXPECT_TRUE(pixelIs(app, x + 17, 100, kBlack));
        EXPECT_TRUE(pixelIs(app, x, 109, kBlack));
    }
    EXPECT_TRUE(pixelIs(app, 310, 104, kRed));
    EXPECT_TRUE(pixelIs(app, 290, 96, kYellow));
    // The 4 x 4 image sits at (6, 1) inside its 12 x 12 original: 300..316 x 280..296 on screen.
    EXPECT_TRUE(pixelIs(app, 308, 288, kMagenta));
    EXPECT_TRUE(pixelIs(app, 301, 281, kMagenta));
    EXPECT_TRUE(pixelIs(app, 298, 288, kBlack));
    EXPECT_TRUE(pixelIs(app, 308, 297, kBlack));
    EXPECT_TRUE(pixelIs(app, 308, 278, kBlack));
}

TEST_F(HeadlessTest, AMalformedAtlasWarnsOnceWithItsLineAndAddsNoFrame) {
    struct Case {
        const char* what;
        std::string content;
        // Only the first match counts, so the text must not occur earlier. The bad offset case
        // looks for the offset, because its rectangle also stands in the good frame.
        std::string lineOfThis; // the text on the line the warning must name
    };
    // Same as the good frame except for the misspelt closing tag, so the XML is its only fault.
    const std::string badXml = atlasWith("<dict>\n<key>frame</key>\n<string>{{0,0},{4,4}}</strin>\n</dict>");
    const std::vector<Case> cases = {
        {"bad XML", badXml, "</strin>"},
        {"no frames dictionary", "<plist>\n<dict>\n<key>metadata</key>\n<dict/>\n</dict>\n</plist>",
         "<dict>"},
        {"a frame that is no dictionary", atlasWith("<string>x</string>"), "<key>bad.png</key>"},
        {"a frame without its rectangle",
         atlasWith("<dict>\n<key>offset</key>\n<string>{0,0}</string>\n</dict>"), "<dict>\n<key>offset"},
        {"a rectangle of three numbers", atlasWith(frameDict("{{0,0},{4}}")), "{{0,0},{4}}"},
        {"a rectangle with a letter", atlasWith(frameDict("{{0,x},{4,4}}")), "{{0,x},{4,4}}"},
        {"a negative size", atlasWith(frameDict("{{0,0},{-4,4}}")), "{{0,0},{-4,4}}"},
        {"a negative origin", atlasWith(frameDict("{{-2,0},{4,4}}")), "{{-2,0},{4,4}}"},
        {"a number that is not finite", atlasWith(frameDict("{{-nan,0},{4,4}}")), "{{-nan,0},{4,4}}"},
        {"a frame outside the texture", atlasWith(frameDict("{{30,30},{4,4}}")), "{{30,30},{4,4}}"},
        {"a turned frame that only fits unturned",
         atlasWith(frameDict("{{24,26},{8,4}}", "<key>rotated</key>\n<true/>\n")), "{{24,26},{8,4}}"},
        {"a bad offset", atlasWith(frameDict("{{0,0},{4,4}}", "<key>offset</key>\n<string>{1}</string>\n")),
         "<string>{1}</string>"},
        {"a bad source size",
         atlasWith(frameDict("{{0,0},{4,4}}", "<key>sourceSize</key>\n<string>{-1,4}</string>\n")), "{-1,4}"},
    };
    // The 32 x 32 size decides the fit cases. {{30,30},{4,4}} reaches 34. {{24,26},{8,4}} would
    // end at (32, 30) unturned, but turned it takes 4 x 8 and ends at (28, 34).
    TexturePtr tex = Texture::solid(32, 32, kWhite);
    // Warnings pile up over the cases, so each one is measured against the count left by the case
    // before.
    size_t warned = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(frames().addSpriteFramesWithContent(c.content, "odd/bad.plist", tex));
        ASSERT_EQ(app.warnings().size(), warned + 1);
        const std::string& w = app.warnings().back();
        EXPECT_NE(w.find("odd/bad.plist"), std::string::npos) << w;
        EXPECT_NE(w.find("line " + std::to_string(lineOf(c.content, c.lineOfThis)) + ")"), std::string::npos)
            << w;
        warned = app.warnings().size();
        // In the cases built by atlasWith, good.png precedes the fault, so zero shows that frames
        // already read are not kept.
        EXPECT_EQ(frames().size(), 0u);
        EXPECT_FALSE(frames().isSpriteFramesWithFileLoaded("odd/bad.plist"));
    }
    // The same atlas with its bad frame put right loads.
    EXPECT_TRUE(frames().addSpriteFramesWithContent(
        atlasWith(frameDict("{{28,0},{8,4}}", "<key>rotated</key>\n<true/>\n")), "odd/bad.plist", tex));
    EXPECT_EQ(frames().size(), 2u);
}

TEST_F(HeadlessTest, AnAtlasOrImageThatCannotBeHadWarnsOnceAndLeavesSpritesEmpty) {
    for (const char* atlas : {"atlas_missing_image.plist", "atlas_unreadable_image.plist",
                              "atlas_bad_xml.plist", "no_such_atlas.plist"}) {
        SCOPED_TRACE(atlas);
        size_t before = app.warnings().size();
        EXPECT_FALSE(frames().addSpriteFramesWithFile(kDir + atlas));
        ASSERT_EQ(app.warnings().size(), before + 1);
        // The atlas must be named even when its image is what fails to load.
        EXPECT_NE(app.warnings().back().find(atlas), std::string::npos) << app.warnings().back();
        EXPECT_EQ(frames().size(), 0u);
    }
    auto scene = Scene::create();
    for (std::string image : {kDir + "not_an_image.png", kDir + "nowhere.png"}) {
        SCOPED_TRACE(image);
        size_t before = app.warnings().size();
        // A failed image still yields a sprite, with no texture and zero size, so callers get an
        // object they can add to a scene.
        auto s = Sprite::create(image);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(app.warnings().size(), before + 1);
        EXPECT_EQ(s->getTexture(), nullptr);
        EXPECT_EQ(s->getContentSize(), Size());
        scene->addChild(s);
    }
    auto unknown = Sprite::createWithSpriteFrameName("no_such_frame.png");
    EXPECT_EQ(unknown->getSpriteFrame(), nullptr);
    scene->addChild(unknown);
    // Runs a frame with the empty sprites in the scene, so drawing has to cope with a missing
    // texture or frame.
    app.show(scene);
    app.step();
    EXPECT_TRUE(pixelIs(app, 320, 480, kBlack));
}

TEST_F(HeadlessTest, RemovingAnAtlasRemovesExactlyTheFramesThatAreStillItsOwn) {
    const std::string first = kDir + "atlas.plist", second = kDir + "atlas_second.plist";
    ASSERT_TRUE(frames().addSpriteFramesWithFile(first));
    ASSERT_TRUE(frames().addSpriteFramesWithFile(first));  // again: replaces, does not pile up
    ASSERT_TRUE(frames().addSpriteFramesWithFile(second)); // takes "upright.png" over
    auto hand = SpriteFrame::fromTexture(Texture::solid(2, 2, kRed));
    frames().addSpriteFrame(hand, "hand.png");
    // Takes the name over from the first atlas, so the frame belongs to neither file and outlives
    // both removals.
    frames().addSpriteFrame(SpriteFrame::fromTexture(Texture::solid(2, 2, kRed)),
                            "turned.png"); // by hand too
    // upright, turned, trimmed, extra and hand: names taken over are counted once.
    ASSERT_EQ(frames().size(), 5u);

    frames().removeSpriteFramesFromFile("./" + first); // another spelling of the same file
    EXPECT_FALSE(frames().isSpriteFramesWithFileLoaded(first));
    EXPECT_EQ(frames().getSpriteFrameByName("trimmed.png"), nullptr);
    ASSERT_NE(frames().getSpriteFrameByName("upright.png"), nullptr);
    // The first atlas has this frame at (0, 0) sized 8 x 4, so the rectangle tells whose frame is
    // left.
    EXPECT_EQ(frames().getSpriteFrameByName("upright.png")->rect, Rect(24, 0, 2, 2)); // the second atlas's
    EXPECT_NE(frames().getSpriteFrameByName("turned.png"), nullptr);
    EXPECT_NE(frames().getSpriteFrameByName("extra.png"), nullptr);

    frames().removeSpriteFramesFromFile(second);
    EXPECT_EQ(frames().getSpriteFrameByName("upright.png"), nullptr);
    EXPECT_EQ(frames().getSpriteFrameByName("extra.png"), nullptr);
    EXPECT_EQ(frames().getSpriteFrameByName("hand.png"), hand);
    // What remains is the two frames added by hand, hand.png and turned.png.
    EXPECT_EQ(frames().size(), 2u);
    frames().removeSpriteFramesFromFile(second); // nothing left to remove
    EXPECT_EQ(frames().size(), 2u);
}
