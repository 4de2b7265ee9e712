// The title: its native commands and music, its buttons, the terms on the first run and the logo
// following a language change made in the options.
#include "src/ui/scene/login/BeginScene.h"

#include "TitleFixture.h"
#include "common/ExitRecordingCashier.h"
#include "common/ShownMessage.h"
#include "engine/input/EventDispatcher.h"
#include "src/app/data/play.h"
#include "src/framework/mComponent/MUIAlter.h"
#include "src/framework/mComponent/ScrollScreenMsg.h"
#include "src/gameLinks.h"

using namespace engine;
using testing_support::TitleTest;

namespace {

class BeginSceneTest : public TitleTest {
  protected:
    /// A returning player: the stored coins say the profile was made before.
    void returningPlayer() { store->setStringForKey("PLAY_COIN", "1200"); }
    Node* panel() { return title ? static_cast<BeginScene*>(title.get())->jsonLayout.get() : nullptr; }
};

TEST_F(BeginSceneTest, EnteringStartsMusicAndTellsTheNativeSideLeavingRemovesTheAdvert) {
    returningPlayer();
    registerPropStandIn();
    BeginScene* scene = showTitle();
    EXPECT_EQ(scene->getName(), "BeginScene");
    using Commands = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(nativeCommands(), (Commands{{"JNI_ADSTIRMRAIDVIEW", ""}, {"JNI_TRACKERSCREEN", "BeginScene"}}));
    ASSERT_EQ(sound->music.size(), 1u);
    EXPECT_EQ(sound->music[0].path, "res/sound/background.mp3");
    EXPECT_TRUE(sound->music[0].loop);

    std::vector<std::string> lines;
    setConsoleSink([&](const std::string& l) { lines.push_back(l); });
    tapWidget(panel(), "btn_play");
    app.step();
    EXPECT_EQ(runningScene(), "PropScene");
    EXPECT_EQ(nativeCommands().back(), std::make_pair(std::string("JNI_ROMOVERAIDVIEW"), std::string()));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "BeginScene onExit"), lines.end());

    showTitle();
    EXPECT_EQ(countCommand("JNI_ADSTIRMRAIDVIEW"), 2u) << "coming back shows the advert again";
    EXPECT_EQ(sound->music.size(), 2u);
}

TEST_F(BeginSceneTest, RankingAndStorePageButtons) {
    returningPlayer();
    showTitle();
    tapWidget(panel(), "btn_act");
    EXPECT_EQ(nativeCommands().back(), std::make_pair(std::string("JNI_SHOWRANK"), std::string()));

    struct Case {
        Platform platform;
        const char* url;
    };
    for (Case c :
         {Case{Platform::Android, links::MORE_GAMES_ANDROID}, Case{Platform::IOS, links::MORE_GAMES_IOS},
          Case{Platform::Windows, links::MORE_GAMES_IOS}}) {
        setTargetPlatformOverride(c.platform);
        tapWidget(panel(), "btn_moreGame");
        ASSERT_FALSE(toolkit->urls.empty());
        EXPECT_EQ(toolkit->urls.back(), c.url) << int(c.platform);
    }
    EXPECT_EQ(toolkit->urls.size(), 3u);
    EXPECT_EQ(runningScene(), "BeginScene");
    // A store page that cannot be opened is told, with its address.
    EXPECT_EQ(testing_support::messageCount(), 0u);
    Player->setlanguage("en");
    toolkit->failures.back()("no opener");
    app.step(20);
    EXPECT_EQ(testing_support::newestMessage(),
              std::string("The page could not be opened\n") + links::MORE_GAMES_IOS);
}

TEST_F(BeginSceneTest, ANewPlayerGetsTheTermsOnceAndTheTitleWaitsForAgreement) {
    registerPropStandIn();
    BeginScene* scene = showTitle();
    EXPECT_FALSE(scene->treaty);
    app.step(6);
    ASSERT_TRUE(scene->treaty) << "the terms come 0.1 s after the start";
    ASSERT_TRUE(scene->treaty->basepanel);
    app.step(POP_FRAMES);

    tapWidget(panel(), "btn_play");
    tapWidget(panel(), "btn_install");
    tapWidget(scene->treaty->basepanel.get(), "img_bg");
    app.step(10);
    EXPECT_EQ(runningScene(), "BeginScene") << "the terms cover every button of the title";
    EXPECT_FALSE(scene->option);
    EXPECT_TRUE(scene->treaty->basepanel->getParent()) << "the backdrop does not close the terms";

    tapWidget(scene->treaty->basepanel.get(), "btn_ok");
    EXPECT_FALSE(Player->isNewPlayer());
    app.step(8);
    EXPECT_FALSE(scene->treaty->basepanel->getParent());
    tapWidget(panel(), "btn_play");
    app.step();
    EXPECT_EQ(runningScene(), "PropScene");

    BeginScene* again = showTitle();
    app.step(30);
    EXPECT_FALSE(again->treaty) << "agreed in this run: not again";
}

TEST_F(BeginSceneTest, ALaterLaunchNeverShowsTheTerms) {
    // The first launch ends at the terms without agreeing; its profile still saved the coins.
    showTitle();
    app.step(20);
    play::resetInstance();
    BeginScene* next = showTitle();
    app.step(30);
    EXPECT_FALSE(next->treaty);
}

TEST_F(BeginSceneTest, ALanguagePressInTheOptionsChangesTheLogoAtOnce) {
    returningPlayer();
    BeginScene* scene = showTitle();
    EXPECT_EQ(frameOf(panel(), "Image_1"), "font_28.png");
    tapWidget(panel(), "btn_install");
    ASSERT_TRUE(scene->option);
    app.step(POP_FRAMES);
    tapWidget(scene->option->basepanel.get(), "btn_en");
    EXPECT_EQ(frameOf(panel(), "Image_1"), "font_06.png");
    EXPECT_TRUE(scene->option->basepanel->getParent()) << "the options stay open";
    tapWidget(scene->option->basepanel.get(), "btn_jp");
    EXPECT_EQ(frameOf(panel(), "Image_1"), "font_28.png");
    tapWidget(scene->option->basepanel.get(), "btn_en");

    tapWidget(scene->option->basepanel.get(), "btn_close");
    app.step(8);
    auto first = scene->option;
    tapWidget(panel(), "btn_install");
    EXPECT_NE(scene->option, first) << "each press opens a fresh view";

    play::resetInstance();
    showTitle();
    EXPECT_EQ(frameOf(panel(), "Image_1"), "font_06.png") << "the language survives a restart";
}

// The exit confirmation is the framework's, and the title does not take it on: a back key (Escape
// on the desktop) there neither asks the native side nor shows an alert, and the game goes on.
TEST_F(BeginSceneTest, TheBackKeyLeavesTheTitleAsItIs) {
    returningPlayer();
    auto cashier = std::make_shared<testing_support::ExitRecordingCashier>();
    native::Cashier::setInstance(cashier);
    showTitle();
    for (bool pressed : {true, false})
        app.director().getEventDispatcher().dispatchKey(KeyCode::Back, pressed);
    app.step(POP_FRAMES);
    EXPECT_TRUE(cashier->calls.empty());
    EXPECT_TRUE(MUIAlter::getStack().empty());
    EXPECT_FALSE(app.director().isEndRequested());
    EXPECT_EQ(runningScene(), "BeginScene");
    native::Cashier::setInstance(nullptr);
}

} // namespace

namespace {
/// A store in memory whose file "cannot be written" while the test says so.
struct FailingStore : native::MemoryPreferenceStore {
    std::string problem;
    std::string saveProblem() const override { return problem; }
};

size_t messagesShown() {
    return ScrollScreenMsg::holders().size();
}
} // namespace

// A store that cannot save: the title says so every time it comes up, and a disk that stops taking
// writes during the run is told once, at the first write that fails.
TEST_F(BeginSceneTest, ProgressThatCannotBeSavedIsToldOnScreen) {
    auto failing = std::make_shared<FailingStore>();
    failing->setStringForKey("PLAY_COIN", "12345");
    native::PreferenceStore::setInstance(failing);
    showTitle();
    EXPECT_EQ(messagesShown(), 0u) << "nothing to tell while the store saves";

    failing->problem = "the disk is full";
    Player->addcoin(1);
    EXPECT_EQ(messagesShown(), 1u) << "the first write that fails is told at once";
    Player->addcoin(1);
    EXPECT_EQ(messagesShown(), 1u) << "and only once";
    app.stepSeconds(2);

    showTitle();
    app.step();
    ASSERT_EQ(messagesShown(), 1u) << "each title tells it while the problem lasts";
    failing->problem.clear();
    showTitle();
    app.step();
    EXPECT_EQ(messagesShown(), 0u);
}
