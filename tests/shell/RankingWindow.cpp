// The ranking in the window: the game's best scores reach the desktop's ranking through the game's
// own command bridge, RANKING on the title opens the view, and Escape or its close button closes it.
#include "tests/shell/WindowFixture.h"

#include "engine/widgets/Text.h"
#include "native/Clock.h"
#include "native/PreferenceStore.h"
#include "native/desktop/LocalRanking.h"
#include "shell/SceneInspector.h"
#include "src/command/command.h"

using testing_support::WindowGame;

namespace {

// Plays the real game in a window, pressing widgets by name and reading the result from the scene,
// once for each game height given as the parameter. The order of steps matters: the empty ranking
// must be seen before any score is saved, so each run needs a data folder without scores. Scores
// then go in through the command bridge and are checked twice, in the store and in the rows shown.
class RankingWindow : public ::testing::TestWithParam<int> {};

/// The score texts of the rows shown, top first.
std::vector<std::string> shownScores(engine::Node* scene) {
    // Nodes that are hidden or are not a Text are skipped, and the order is the one in which
    // findNodes meets them.
    std::vector<std::string> out;
    for (const auto& f : shell::findNodes(scene, "label_score"))
        if (auto* t = dynamic_cast<engine::widgets::Text*>(f.node); t && f.visible)
            out.push_back(t->getString());
    return out;
}

} // namespace

TEST_P(RankingWindow, RankingOpensTheViewAndEscapeClosesIt) {
    WindowGame w(900, 1200, GetParam());
    ASSERT_TRUE(w.waitFor("btn_lookgy"));
    ASSERT_TRUE(w.click("btn_ok"));
    ASSERT_TRUE(w.until([&] { return !w.visible("btn_lookgy"); }));

    ASSERT_TRUE(w.click("btn_act"));
    ASSERT_TRUE(w.waitFor("label_empty")) << "a fresh data folder has no games yet";
    EXPECT_EQ(dynamic_cast<engine::widgets::Text*>(w.visible("label_empty"))->getString(),
              "まだ記録がありません");
    w.key(SDLK_ESCAPE);
    ASSERT_TRUE(w.until([&] { return !w.visible("label_empty"); }, 60)) << "Escape closes the ranking";
    EXPECT_TRUE(w.visible("btn_moreGame")) << "and leaves the title";

    // The scores arrive in no sorted order and include one beyond 32 bits and one with a fraction.
    for (const char* score : {"1500", "9999999999", "2750.5"})
        command::gameProxy("JNI_SAVESCORE", score);
    const std::string now = std::to_string(native::Clock::getInstance().now());
    // The store keeps the scores in order of arrival, each as score, comma, time, while the view
    // below lists the largest first.
    EXPECT_EQ(native::PreferenceStore::getInstance()->getStringForKey(native::desktop::LocalRanking::KEY),
              "1;1500," + now + ";9999999999," + now + ";2750.5," + now)
        << "kept in the data folder's store, dated by the game's clock";
    ASSERT_TRUE(w.click("btn_act"));
    ASSERT_TRUE(w.waitFor("list_ranking"));
    // The list being visible does not prove that its rows are there, so wait for all three before
    // comparing.
    ASSERT_TRUE(w.until([&] { return shownScores(w.scene()).size() == 3; }, 60));
    EXPECT_EQ(shownScores(w.scene()), (std::vector<std::string>{"9999999999", "2750.5", "1500"}));
    EXPECT_TRUE(w.visible("img_new"));
    EXPECT_TRUE(w.visible("img_title"));
    ASSERT_TRUE(w.click("btn_close"));
    ASSERT_TRUE(w.until([&] { return !w.visible("list_ranking"); }, 60)) << "the close button closes it too";
    ASSERT_TRUE(w.click("btn_act")) << "the title answers again";
    ASSERT_TRUE(w.waitFor("list_ranking"));
    // The first Escape closed an empty ranking; this one closes a filled one.
    w.key(SDLK_ESCAPE);
    ASSERT_TRUE(w.until([&] { return !w.visible("list_ranking"); }, 60));
}

INSTANTIATE_TEST_SUITE_P(Heights, RankingWindow, ::testing::Values(960, 1136));
