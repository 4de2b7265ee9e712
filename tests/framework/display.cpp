// Scene switching by name and with transitions, the factories' defaults and the layout helpers.
#include "src/framework/display.h"
#include "common/FrameworkFixture.h"
#include "engine/transitions/TransitionFade.h"
#include "src/framework/nodes/SceneExtend.h"

#include <cctype>

using testing_support::FrameworkTest;
using namespace engine;

namespace {
// The name is the one thing set here; despite the helper's own name no colour is applied. Tests
// tell scenes apart by this name or by pointer.
ScenePtr coloured(const std::string& name) {
    return display::newScene(name);
}
} // namespace

TEST_F(FrameworkTest, TheFirstSceneStartsDirectlyEvenWithATransition) {
    display::registerScene("a", [](const std::vector<Value>&) { return coloured("a"); });
    // Nothing is running yet, so there is no outgoing scene to fade from. The result is checked
    // without an app.step() in between, so the switch has to be immediate.
    display::enterScene("a", Value(), "CROSSFADE", 1.0f);
    auto* s = dynamic_cast<SceneExtend*>(display::getRunningScene());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, "a");
}

TEST_F(FrameworkTest, EnterSceneHandsTheListArgumentsInOrder) {
    std::vector<Value> got;
    display::registerScene("args", [&](const std::vector<Value>& a) {
        // Each entry overwrites the copy, so got holds what the latest call of the factory
        // received.
        got = a;
        return coloured("args");
    });
    // The null keeps its slot: the factory sees two arguments, with the text "3" still a string
    // and not a number.
    display::enterScene("args", Value::array({"3", nullptr}));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], "3");
    EXPECT_TRUE(got[1].is_null());
    // A value that is not a list yields no arguments. Since got held two items before, finding it
    // empty also proves that the factory ran again.
    display::enterScene("args", Value("not a list"));
    EXPECT_TRUE(got.empty());
}

TEST_F(FrameworkTest, RandomMeansAnInstantSwitchInReplaceScene) {
    app.show(coloured("first"));
    auto second = coloured("second");
    display::replaceScene(second, "RANDOM");
    app.step();
    // The pointer comparison matters: a transition wrapped around the scene would be a different
    // object and fail here.
    EXPECT_EQ(display::getRunningScene(), second.get());
}

TEST_F(FrameworkTest, WrapSceneWithTransitionReadsKeysInAnyCaseAndPicksRandomly) {
    app.show(coloured("first"));
    auto fade =
        std::dynamic_pointer_cast<TransitionFade>(display::wrapSceneWithTransition(coloured("x"), "fade"));
    ASSERT_NE(fade, nullptr);
    // No duration was passed, so this is the default of 0.2 seconds.
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.2f);
    for (const char* r : {"RANDOM", "random", "Random"}) {
        auto s = display::wrapSceneWithTransition(coloured("x"), r);
        // The kind picked may differ from call to call, so the check is just that some transition
        // came back.
        EXPECT_TRUE(s->isTransition()) << r;
    }
    // Every entry also answers to the engine's class name of its transition.
    for (const auto& [key, entry] : display::SCENE_TRANSITIONS()) {
        // For the key FADE the class name TransitionFade becomes TRANSITIONFADE in capitals, which
        // must equal "TRANSITION" plus the key. A new entry has to keep to this pattern.
        std::string cls = TransitionFactory::className(entry.kind);
        std::string upper = cls;
        for (auto& ch : upper)
            ch = char(std::toupper((unsigned char)ch));
        EXPECT_EQ(upper, "TRANSITION" + key) << key;
        EXPECT_TRUE(display::wrapSceneWithTransition(coloured("x"), cls)->isTransition()) << cls;
    }
    // The loop checks whatever entries exist, so a lost one would go unnoticed without this count.
    EXPECT_EQ(display::SCENE_TRANSITIONS().size(), 27u);
}

TEST_F(FrameworkTest, AnUnknownTransitionIsLoggedOnceAndTheSceneStillSwitches) {
    app.show(coloured("first"));
    auto next = coloured("next");
    testing::internal::CaptureStdout();
    display::replaceScene(next, "WOBBLE", 0.5f);
    std::string out = testing::internal::GetCapturedStdout();
    // Comparing the whole output, not searching in it, is what makes a second log line fail the
    // test.
    EXPECT_EQ(out, "display.wrapSceneWithTransition() - invalid transitionType WOBBLE\n");
    app.step();
    EXPECT_EQ(display::getRunningScene(), next.get());
}

TEST_F(FrameworkTest, CenterPlacesTheBoxInTheParentWhateverTheAnchor) {
    auto parent = display::newNode();
    parent->setContentSize(Size(640, 960));
    auto n = display::newNode();
    n->setContentSize(Size(100, 50));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    display::center(n.get(), parent.get());
    EXPECT_EQ(n->getPosition(), Vec2(320, 480));
    n->setAnchorPoint(Vec2(0, 0));
    display::center(n.get(), parent.get());
    // The box stays where it was, from (270, 455) to (370, 505). With the anchor at its lower left
    // corner the position becomes 320 - 50 = 270 and 480 - 25 = 455.
    EXPECT_EQ(n->getPosition(), Vec2(270, 455));
    display::align(n.get(), "TOP_RIGHT");
    EXPECT_EQ(n->getAnchorPoint(), Vec2(1, 1));
    EXPECT_EQ(n->getPosition(), Vec2(270, 455)); // no coordinates: not moved
}

TEST_F(FrameworkTest, ANewButtonShowsItsNormalImageWhilePressed) {
    auto& frames = Director::getInstance()->getSpriteFrameCache();
    frames.addSpriteFrame(SpriteFrame::fromTexture(Texture::solid(40, 20, Color4B(0, 255, 0))), "n.png");
    frames.addSpriteFrame(SpriteFrame::fromTexture(Texture::solid(40, 20, Color4B(255, 0, 0))), "p.png");
    auto scene = coloured("b");
    auto b = display::newButton("n.png", "p.png");
    b->setPosition(100, 100);
    scene->addChild(b);
    app.show(scene);
    app.touchDown(100, 100);
    app.step();
    // The finger is still down at this point. Green is the normal frame; red would mean the
    // pressed one was drawn.
    EXPECT_TRUE(testing_support::near(app.pixel(100, 100), Color4B(0, 255, 0, 255)));
    app.touchUp(100, 100);
}

TEST_F(FrameworkTest, FactoriesWithoutAnImageBuildEmptyObjects) {
    EXPECT_EQ(display::newSprite()->getSpriteFrame(), nullptr);
    EXPECT_EQ(display::newSpriteWithSpriteFrameName()->getSpriteFrame(), nullptr);
    EXPECT_EQ(display::newImage()->getInspectFrame(), "");
    // Unlike the factories above, this one answers null without an image, so callers must check
    // the result.
    EXPECT_EQ(display::newRichSlider(), nullptr);
    auto mask = display::newMaskLayout();
    EXPECT_EQ(mask->getLocalZOrder(), 550);
    EXPECT_EQ(mask->getPosition(), Vec2(320, 480));
    EXPECT_TRUE(mask->isTouchEnabled());
}
