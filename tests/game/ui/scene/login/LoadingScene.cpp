// The loading scene: the game initialisation before it, images one at a time largest first, atlases
// after their images, the animations after all images, the sounds paced by the bar, then the title.
#include "src/ui/scene/login/LoadingScene.h"

#include "TitleFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "src/app/data/play.h"
#include "src/command/language.h"
#include "src/gameInit.h"

#include <algorithm>
#include <set>

using namespace engine;
using testing_support::TitleTest;

namespace {

// Drives the loading scene by hand: the recording toolkit holds each image request until a test
// delivers it, and app steps move the bar that paces the sounds. enter() starts the scene by name
// and listens to its bar, deliverAll() answers the requests, and arrivals() picks the finished
// moves out of the recorded changes. Images must be delivered before the bar can lead on to the
// sounds and the title.
class LoadingSceneTest : public TitleTest {
  protected:
    void SetUp() override {
        AudioEngine::getInstance().end(); // forget sounds preloaded by earlier tests
        registerPropStandIn();
    }
    /// Enters the loading scene the way start-up does and records its bar.
    LoadingScene* enter() {
        display::enterScene(LoadingScene::PATH);
        auto* scene = dynamic_cast<LoadingScene*>(display::getRunningScene());
        // The listener can only be added once the scene runs, so whatever the bar reported while
        // entering is not in changes. Another running scene gives null, which callers assert on.
        if (scene)
            scene->loadingbar->addChangeListener(
                [this](double v, int state) { changes.emplace_back(v, state); });
        return scene;
    }
    /// Hands over every image, one request at a time as the scene asks.
    void deliverAll() {
        // Each delivery makes the scene ask for its next image, so the loop ends only when it has
        // stopped asking.
        while (toolkit->deliverNext())
            EXPECT_LE(toolkit->pending(), 1u) << "never two images at a time";
    }
    /// The values the bar arrived at, in order.
    std::vector<double> arrivals() const {
        std::vector<double> out;
        // Other states, such as moving or wrapping, are left out, so only the targets reached
        // remain.
        for (auto [v, s] : changes)
            if (s == MUIProgressBar::STATE_DONE) out.push_back(v);
        return out;
    }
    std::vector<std::pair<double, int>> changes;
};

TEST_F(LoadingSceneTest, TheGameIsInitialisedBeforeTheSceneIsBuilt) {
    // Two units stored 650 s ago: two more were regained while the game was closed.
    store->setStringForKey("PLAY_COIN", "300");
    store->setStringForKey("PLAY_POWER", "2");
    store->setStringForKey("POWER_TIME", std::to_string(EPOCH - 650));
    // Both globals are cleared so that the checks below can only pass if create() fills them.
    Command = nullptr;
    Language = nullptr;
    ScenePtr scene = LoadingScene::create();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(Player);
    // Two regained units use up 600 of the 650 s. The other 50 s are not lost: they stay counted
    // towards the next unit, which is why the stored time becomes EPOCH - 50.
    EXPECT_EQ(Player->power(), 4);
    EXPECT_EQ(Player->powertime(), EPOCH - 50);
    ASSERT_TRUE(Command);
    EXPECT_TRUE(Language);
    EXPECT_TRUE(display::getFrameCache().getSpriteFrameByName("start_progress_bar.png"));
    auto* loading = static_cast<LoadingScene*>(scene.get());
    EXPECT_FALSE(loading->loadingbar->isVisible());
    EXPECT_EQ(loading->loadingbar->getPosition(), Vec2(70, 60));
    EXPECT_EQ(loading->getName(), "LoadingScene");

    command* first = Command;
    LoadingScene::create();
    // Other tests rely on this: they edit the catalogue before entering and expect the scene to
    // use the edited one.
    EXPECT_EQ(Command, first) << "the initialisation runs once";
}

TEST_F(LoadingSceneTest, ImagesLoadOneAtATimeLargestFirstWithEachAtlasAfterItsImage) {
    LoadingScene* scene = enter();
    ASSERT_TRUE(scene);
    ASSERT_EQ(toolkit->requested.size(), 1u)
        << "0 % is shown already, so the first image is asked for at once";
    EXPECT_FALSE(scene->loadingbar->isAnimating());
    // The play atlas is by far the largest picture of the assets.
    EXPECT_EQ(toolkit->requested[0], "res/images/main.png");
    EXPECT_FALSE(display::getFrameCache().getSpriteFrameByName("main_btn_28.png"))
        << "the atlas waits for its image";
    ASSERT_TRUE(toolkit->deliverNext());
    // No frame is stepped after the delivery, so the atlas has to be added while the image is
    // being handed over.
    EXPECT_TRUE(display::getFrameCache().getSpriteFrameByName("main_btn_28.png"));
    while (toolkit->pending() > 0) {
        EXPECT_FALSE(Director::getInstance()->getAnimationCache().getAnimation("fire_action"));
        ASSERT_TRUE(toolkit->deliverNext());
        // Also ends the loop if the scene never stops asking for images.
        ASSERT_LE(toolkit->requested.size(), 7u);
    }
    EXPECT_TRUE(display::getFrameCache().getSpriteFrameByName("action_fire_01.png"));
    EXPECT_TRUE(Director::getInstance()->getAnimationCache().getAnimation("fire_action"));
    EXPECT_FALSE(toolkit->deliverNext()) << "nothing more is asked for";

    // Largest first by the pixels each image really has, as decoded.
    std::vector<std::string> order = toolkit->requested;
    ASSERT_EQ(order.size(), 7u);
    double previous = 1e18;
    for (const std::string& path : order) {
        // Matches by part of the path, since a texture may carry a longer path than the one
        // requested.
        auto kept = std::find_if(
            LoadingScene::retainedTextures().begin(), LoadingScene::retainedTextures().end(),
            [&](const TexturePtr& t) { return t && t->getPath().find(path) != std::string::npos; });
        ASSERT_NE(kept, LoadingScene::retainedTextures().end()) << path << " stays loaded for the whole run";
        double pixels = double((*kept)->getPixelsWide()) * double((*kept)->getPixelsHigh());
        // Images of equal size may follow one another in either order.
        EXPECT_LE(pixels, previous) << path << " comes after a smaller image";
        previous = pixels;
    }
}

TEST_F(LoadingSceneTest, AnImageThatCannotBeMeasuredCountsAsLarge) {
    gameInit(); // the scene's own call then keeps this catalogue
    Command->plists[2].imgurl = "res/images/no_such_image.png";
    // Without a stored size the scene has to measure the image, which fails for a missing file.
    Command->plists[2].size.reset();
    ASSERT_TRUE(enter());
    EXPECT_EQ(toolkit->requested.front(), "res/images/no_such_image.png");
    // The catalogue itself is reordered, so the entry moved from index 2 to the front and now
    // holds the fallback size.
    EXPECT_EQ(Command->plists.front().size, LoadingScene::UNKNOWN_IMAGE_SIZE);
}

TEST_F(LoadingSceneTest, SoundsPreloadAsTheBarArrivesThenTheTitleFollowsOnce) {
    LoadingScene* scene = enter();
    ASSERT_TRUE(scene);
    deliverAll();
    auto& audio = AudioEngine::getInstance();
    EXPECT_FALSE(audio.isMusicPreloaded("res/sound/background.mp3")) << "the first sound waits for the bar";

    int frame = 0;
    // The first step's 0 % was taken at once on entering, before this test listened.
    while (arrivals().size() < 9 && frame < 400) {
        app.step();
        ++frame;
    }
    // The first 100 comes before the sounds. The eight values after it fit 70 + 3.75 * k cut to
    // one decimal: k = 1 gives 73.75, taken as 73.7, and k = 8 gives 100.
    std::vector<double> expected = {100, 73.7, 77.5, 81.2, 85, 88.7, 92.5, 96.2, 100};
    ASSERT_EQ(arrivals().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(arrivals()[i], expected[i], 1e-9) << i;
    // State 2 reports a wrap. The targets fall just once, from 100 to 73.7, so one is expected.
    size_t wraps = std::count_if(changes.begin(), changes.end(), [](auto c) { return c.second == 2; });
    EXPECT_EQ(wraps, 1u) << "only the first sound lies below the bar";
    // The images were delivered without a single frame, yet at least 102 frames must pass before
    // the last sound.
    EXPECT_GE(frame, 50 + 52) << "the hidden bar paces the load";
    for (auto& [name, sound] : Command->sounds) {
        // Load type 0 is music and anything else an effect; the two are preloaded separately, so
        // each is asked for in its own place.
        bool ready =
            sound.loadtype == 0 ? audio.isMusicPreloaded(sound.url) : audio.isEffectPreloaded(sound.url);
        EXPECT_TRUE(ready) << sound.url;
    }

    // Waiting and fading take 60 + 30 = 90 frames. At 85 the fade has begun but the scene still
    // runs, and at 95 the title has taken over.
    app.step(85);
    EXPECT_EQ(runningScene(), "LoadingScene") << "one second of waiting and half a second of fading";
    EXPECT_LT(scene->background->getOpacity(), 255);
    app.step(10);
    EXPECT_EQ(runningScene(), "BeginScene");
    // Two more seconds give a repeated switch time to show up as a second tracker command.
    app.step(120);
    EXPECT_EQ(countCommand("JNI_TRACKERSCREEN"), 1u) << "the title is entered exactly once";
    EXPECT_EQ(toolkit->handlerRemovals, 1) << "leaving removes the image handler";
    EXPECT_FALSE(toolkit->handler);
}

TEST_F(LoadingSceneTest, DebugModeLogsTheLoad) {
    std::vector<std::string> lines;
    setConsoleSink([&](const std::string& l) { lines.push_back(l); });
    // Has to be set before entering, because the first expected line is written while the scene
    // starts.
    DEBUG_TAG = true;
    ASSERT_TRUE(enter());
    deliverAll();
    // Cleared ahead of the checks below, so that one failing does not leave logging on for later
    // tests.
    DEBUG_TAG = false;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "<LoadingScene>: need <   7   > count image async load.");
    auto starts = [&](const std::string& prefix) {
        return std::count_if(lines.begin(), lines.end(), [&](auto& l) { return l.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(starts("image load ok ,index="), 7);
    EXPECT_EQ(starts("image load ok ,index=7 ,time = "), 1);
    EXPECT_EQ(starts("<LoadingScene>: async imageload complete, cost time = "), 1);
    auto first = std::find_if(lines.begin(), lines.end(),
                              [](auto& l) { return l.find("index=1 ") != std::string::npos; });
    ASSERT_NE(first, lines.end());
    TexturePtr main = Director::getInstance()->getTextureCache().getTextureForKey("res/images/main.png");
    ASSERT_TRUE(main);
    EXPECT_NE(first->find(" ,path=res/images/main.png size = " +
                          std::to_string(main->getPixelsWide() * main->getPixelsHigh())),
              std::string::npos)
        << *first;
}

TEST_F(LoadingSceneTest, AnImageThatCannotBeReadDoesNotStopTheLoad) {
    ASSERT_TRUE(enter());
    // Changed after entering: the first image is already requested and the order is settled, so
    // the bad path is met in the middle of the load.
    Command->plists[3].imgurl = "res/images/no_such_image.png";
    deliverAll();
    // The failed image still counts as one of the seven, and the requests after it go on.
    EXPECT_EQ(toolkit->requested.size(), 7u);
    EXPECT_TRUE(Director::getInstance()->getAnimationCache().getAnimation("fire_action"));
}

} // namespace
