// The service record: catalogue choices, the framework's components by name, random numbers,
// splitting, cached animations, picture messages.
#include "common/SystemFixture.h"
#include "engine/actions/RepeatForever.h"
#include "engine/widgets/ImageView.h"
#include "src/framework/display.h"
#include "src/framework/mComponent/MUIButtonGroup.h"
#include "src/framework/mComponent/MUIListTree.h"
#include "src/framework/mComponent/MUIProgressBar.h"
#include "src/framework/mComponent/RootNode.h"

using testing_support::SystemTest;
using namespace engine;

// Exercises the global record and its static helpers against the fixture's fake clock and the
// director's shared caches. Tests that need frames or animations put them into those caches first,
// because the look-ups only find what is already there. Time moves only through app.step and
// app.stepSeconds, which is what makes reseeding and the removal of a message checkable to the
// frame.
TEST_F(SystemTest, SplitNeverDropsAPiece) {
    using V = std::vector<std::string>;
    EXPECT_EQ(command::Split("a,,b", ","), (V{"a", "", "b"}));
    // The number of pieces is the number of separators plus one: a trailing separator adds an
    // empty last piece, and an empty text with no separator is still one empty piece.
    EXPECT_EQ(command::Split("a,", ","), (V{"a", ""}));
    EXPECT_EQ(command::Split("", ","), (V{""}));
    EXPECT_EQ(command::Split("3,2,7,0", ","), (V{"3", "2", "7", "0"}));
}

TEST_F(SystemTest, RandomStaysInRangeAndReseedsOnlyOnANewSecond) {
    // Both ends of the range are included, so a limit of 1 leaves 1 as the only possible value.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Command->random(1), 1);
    for (int i = 0; i < 200; ++i) {
        int r = Command->random(4);
        EXPECT_TRUE(r >= 1 && r <= 4);
    }
    // Same clock second: two fresh records draw the same sequence, and a record that already drew in
    // this second continues its sequence instead of starting it again.
    command a, b;
    std::vector<int> seqA, seqB;
    for (int i = 0; i < 5; ++i)
        seqA.push_back(a.random(1000000));
    for (int i = 0; i < 5; ++i)
        seqB.push_back(b.random(1000000));
    EXPECT_EQ(seqA, seqB);
    // This is the sixth draw of the same second. Had the record reseeded on it, it would repeat
    // the first value of its sequence.
    EXPECT_NE(a.random(1000000), seqA[0]);
    // The next second reseeds: a draw then matches a fresh record's first draw in that second.
    app.stepSeconds(1);
    // Created after the step, so its first draw is seeded by the new second. The older record has
    // six draws behind it and can only match by reseeding too.
    command c;
    EXPECT_EQ(a.random(1000000), c.random(1000000));
}

TEST_F(SystemTest, ProbabilityAtTheEnds) {
    // One draw could give the right answer by luck, so each end is tried a hundred times.
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(Command->probability(0));
        EXPECT_TRUE(Command->probability(100));
    }
    // A missing chance counts as no chance.
    EXPECT_FALSE(Command->probability(std::nullopt));
}

TEST_F(SystemTest, GetAnimationLooksFramesUpInOrderAndSkipsMissingOnes) {
    auto& cache = Director::getInstance()->getSpriteFrameCache();
    auto tex = Texture::solid(4, 4, Color4B(255, 0, 0));
    for (const char* n : {"action_fire_09.png", "action_fire_11.png", "action_fire_10.png"})
        cache.addSpriteFrame(SpriteFrame::fromTexture(tex), n);
    // Numbers 8 to 11 are looked up with both ends included and padded to two digits, so 9 becomes
    // "action_fire_09.png". The frames were cached as 09, 11, 10, so the order checked below comes
    // from the counting and not from the cache.
    auto anim = command::getAnimation(8, 11, "action_fire_", ".png", 0.1f);
    ASSERT_EQ(anim->getFrames().size(), 3u); // 08 is not in the cache
    EXPECT_EQ(anim->getFrames()[0]->name, "action_fire_09.png");
    EXPECT_EQ(anim->getFrames()[1]->name, "action_fire_10.png");
    EXPECT_EQ(anim->getFrames()[2]->name, "action_fire_11.png");
    EXPECT_FLOAT_EQ(anim->getDelayPerUnit(), 0.1f);
}

TEST_F(SystemTest, AnimateByKeyOfAnUnknownKeyPrintsAndGivesNothing) {
    // Capturing has to start before the call, since the message goes straight to standard output.
    testing::internal::CaptureStdout();
    EXPECT_EQ(command::getAnimateByKey("nope", false, false), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "getAnimateByKey is key Does not exist key:nope\n");
    auto tex = Texture::solid(4, 4, Color4B(255, 0, 0));
    Director::getInstance()->getAnimationCache().addAnimation(
        Animation::create({SpriteFrame::fromTexture(tex)}, 0.1f), "one");
    auto forever = command::getAnimateByKey("one", true, true);
    EXPECT_NE(std::dynamic_pointer_cast<RepeatForever>(forever), nullptr);
    // Read back from the cache: the restore setting lands on the stored animation that later
    // callers share, not just on the returned action.
    EXPECT_TRUE(Director::getInstance()->getAnimationCache().getAnimation("one")->getRestoreOriginalFrame());
}

TEST_F(SystemTest, SoundsAndPanelsOfTheCatalogue) {
    EXPECT_EQ(Command->getSound("fight"), "res/sound/fight.mp3");
    EXPECT_EQ(Command->getSound("nope"), "");
    EXPECT_EQ(Command->getSound(""), "");
    // An unknown name ends at the catalogue with null, before a file is opened, hence no warning.
    EXPECT_EQ(Command->createNodeByjsonName("nope"), nullptr);
    EXPECT_EQ(app.warnings().size(), 0u); // no file was even looked for
    EXPECT_EQ(*Command->getUIJSON("Begin_Panel"), "res/Begin_Panel.json");
}

TEST_F(SystemTest, TheCatalogueMakesTheFrameworksComponentsByName) {
    auto made = [](const std::string& name) -> NodePtr {
        auto factory = Command->customWidget(name);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // lambda that returns a node. The next line therefore guards against an empty factory
        // itself.
        EXPECT_TRUE(factory) << name;
        return factory ? factory() : nullptr;
    };
    EXPECT_TRUE(std::dynamic_pointer_cast<MUIButtonGroup>(made("MUIButtonGroup")));
    auto tree = std::dynamic_pointer_cast<MUIListTree>(made("MUIListTree"));
    ASSERT_TRUE(tree);
    tree->setDuration(0.5f);
    // The duration is kept as frames: 0.5 s at 60 frames a second is 30.
    EXPECT_EQ(tree->getRootNode()->_count, 30);
    // The template bar, not just any bar.
    auto bar = std::dynamic_pointer_cast<MUIProgressBar>(made("MUIProgressBar"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->muiwidth, 149);
    EXPECT_EQ(bar->muiheight, 22);
    EXPECT_EQ(bar->barSprite->getCapInsets().origin.x, 10);
}

TEST_F(SystemTest, AlertShowShowsTheLanguagesPictureAndRemovesItAfterSevenTenths) {
    auto scene = display::newScene("test");
    app.show(scene);
    player()->setlanguage("en");
    // Counted after the scene is shown and before the alert, so only the message's own node makes
    // the difference.
    size_t before = scene->getChildrenCount();
    command::alertShow("la_font_02.png");
    ASSERT_EQ(scene->getChildrenCount(), before + 1);
    auto img = scene->getChildren().back();
    EXPECT_EQ(img->getInspectFrame(), "res/images/language/en/la_font_02.png");
    EXPECT_EQ(img->getPosition(), Vec2(320, 480));
    // 0.7 s is 42 frames at 60 a second: the picture is still there after 41 and gone with the
    // next.
    app.step(41);
    EXPECT_EQ(scene->getChildrenCount(), before + 1);
    app.step(1);
    EXPECT_EQ(scene->getChildrenCount(), before);
}

class TallScreenTest : public SystemTest {
  protected:
    TallScreenTest() : SystemTest(1136) {}
};

TEST_F(TallScreenTest, PanelsWithATallVariantChooseItAt1136) {
    EXPECT_EQ(*Command->getUIJSON("Begin_Panel"), "res/Begin_Panel_1136.json");
    EXPECT_EQ(*Command->getUIJSON("Fight_Panel"), "res/Fight_Panel_1136.json");
    // This panel has no tall variant, so its plain path is kept on the tall screen as well.
    EXPECT_EQ(*Command->getUIJSON("Pause_Panel"), "res/Pause_Panel.json");
}
