// The game's answers to the framework: read from the game's globals when asked, and installed by the
// game's initialisation.
#include "src/PippaloServices.h"

#include "common/SystemFixture.h"
#include "engine/widgets/Widget.h"
#include "src/app/connect/ConnectManager.h"
#include "src/command/language.h"
#include "src/framework/GameServices.h"
#include "src/framework/display.h"
#include "src/gameInit.h"

using testing_support::SystemTest;

namespace {

// Checks the answers the game gives when the framework asks for panels, random numbers, texts,
// styles and notices. The calls go through the installed services object, and the results are
// compared with the game's own data. The last test removes that object and lets the game's
// initialisation put one back.
class GameSideTest : public SystemTest {
  protected:
    GameServices& services() { return *GameServices::getInstance(); }
};

TEST_F(GameSideTest, PanelsAndRandomNumbersComeFromCommandAsItIsNow) {
    EXPECT_TRUE(services().createPanel("Pause_Panel"));
    EXPECT_EQ(services().createPanel("No_Panel"), nullptr);
    // The range includes both ends: 6 asks for a number from 1 to 6.
    std::optional<int> drawn = services().random(6);
    ASSERT_TRUE(drawn);
    EXPECT_GE(*drawn, 1);
    EXPECT_LE(*drawn, 6);

    // The pointer is taken away while the services object stays the same, which shows that it is
    // read at each call and not kept. Without it the answers are empty rather than a crash.
    command* kept = Command;
    Command = nullptr;
    EXPECT_EQ(services().createPanel("Pause_Panel"), nullptr);
    EXPECT_EQ(services().random(6), std::nullopt);
    // Later code relies on the global, so it is put back.
    Command = kept;
}

TEST_F(GameSideTest, TextsStylesAndNoticesAreTheGames) {
    EXPECT_EQ(services().text(991, {}), "松开加载数据");
    EXPECT_EQ(services().text(991, {}), getLanguage(991));
    EXPECT_EQ(services().translate("##991", {}), "松开加载数据");
    EXPECT_EQ(services().translate("plain", {}), "plain");

    std::optional<StyleSet> alter = services().styleSet("alter");
    ASSERT_TRUE(alter);
    for (const char* cls : {"red", "green", "greend", "green_32"})
        EXPECT_TRUE(alter->count(cls)) << cls;
    EXPECT_EQ(services().styleSet("nothing"), std::nullopt);

    std::vector<int> notices;
    ConnectManager::setNoticeHandler([&](int code) { notices.push_back(code); });
    services().connectionNotice(ConnectManager::NOTICE_TIMEOUT);
    // The handler writes to a local list and must not outlive it.
    ConnectManager::setNoticeHandler({});
    EXPECT_EQ(notices, std::vector<int>{ConnectManager::NOTICE_TIMEOUT});
}

TEST_F(GameSideTest, GameInitInstallsThem) {
    // With no services installed the id comes back untranslated. This makes the translated text
    // further down proof that gameInit did the installing.
    GameServices::setInstance(nullptr);
    ASSERT_EQ(display::trans("##991"), "##991");
    resetGameInit();
    gameInit();
    EXPECT_EQ(display::trans("##991"), "松开加载数据");
    resetGameInit();
}

} // namespace
