// The demo player through the executable's entry: from a fresh data folder it gets through the terms
// and the menus to a result and scores far above a game left alone; with no energy it buys a refill
// when the coins allow (taking owned props along) and stops with a message when they do not. The same
// command plays the same game, whatever the number of drawing threads.
#include "shell/AutoPlayer.h"

#include "native/NativeTestUtil.h"
#include "native/desktop/SqlitePreferenceStore.h"
#include "shell/App.h"
#include "src/app/data/play.h"
#include "src/gameInit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

using native_test::TempDir;

namespace {

struct AutoRun {
    int code = -1;
    std::string out, err;
    /// The scores of the result lines, in order.
    std::vector<long> scores;
};

/// Without a time limit the run draws every frame until the player stops.
AutoRun autoplay(const TempDir& dir, std::vector<std::string> extra, bool timeLimit = true) {
    std::vector<std::string> args = {"--headless", "--autoplay", "--data-dir",
                                     dir.path(),   "--clock",    "1700000000"};
    if (timeLimit) args.insert(args.end(), {"--seconds", "1200"});
    args.insert(args.end(), extra.begin(), extra.end());
    // The game's initialisation and profile outlive a run inside one process; each run here starts
    // afresh from its own data folder, as the executable does.
    resetGameInit();
    play::resetInstance();
    std::ostringstream out, err;
    AutoRun r;
    r.code = shell::runShell(args, out, err);
    r.out = out.str();
    r.err = err.str();
    static const std::regex line(R"(autoplay: game \d+ over: score (\d+), highest combo \d+, coins \d+)");
    for (std::sregex_iterator it(r.out.begin(), r.out.end(), line), end; it != end; ++it)
        r.scores.push_back(std::stol((*it)[1]));
    return r;
}

std::string pref(const TempDir& dir, const std::string& key) {
    return native::desktop::SqlitePreferenceStore(dir.file("prefs.sqlite")).getStringForKey(key);
}

} // namespace

TEST(AutoPlayer, PlaysAFreshGameToTheResultFarAboveAGameLeftAlone) {
    TempDir played, idle;
    AutoRun bot = autoplay(played, {"--games", "1"});
    AutoRun alone = autoplay(idle, {"--games", "1", "--idle"});
    ASSERT_EQ(bot.code, 0) << bot.err;
    ASSERT_EQ(alone.code, 0) << alone.err;
    ASSERT_EQ(bot.scores.size(), 1u) << bot.out;
    ASSERT_EQ(alone.scores.size(), 1u) << alone.out << alone.err;
    EXPECT_NE(bot.out.find("autoplay: played 1 game\n"), std::string::npos) << bot.out;
    // Left alone, some balls still fly into the whirlpool; the player's catches must count for far more.
    EXPECT_GT(alone.scores[0], 0);
    EXPECT_GT(bot.scores[0], 5 * alone.scores[0]) << bot.out << alone.out;
    // It agreed to the terms on the way, and OK offered the score as the best one.
    EXPECT_EQ(pref(played, "MAX_SCORE"), std::to_string(bot.scores[0]));
    EXPECT_EQ(pref(played, "PLAY_POWER"), "4");
}

TEST(AutoPlayer, WithoutEnergyBuysARefillWhenCoinsAllowElseStops) {
    auto setUp = [](const TempDir& dir, const std::string& coins) {
        native::desktop::SqlitePreferenceStore store(dir.file("prefs.sqlite"));
        store.setStringForKey("PLAY_COIN", coins);
        store.setStringForKey("PLAY_POWER", "0");
        store.setStringForKey("POWER_TIME", "1700000000");
        store.setStringForKey("PLAY_PROP", "5,2,9,1");
    };
    {
        TempDir poor;
        setUp(poor, "900");
        AutoRun r = autoplay(poor, {});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(r.scores.empty()) << r.out;
        EXPECT_NE(r.out.find("autoplay: no energy left and only 900 coins, too few for a refill"),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(pref(poor, "PLAY_COIN"), "900");
        EXPECT_EQ(pref(poor, "PLAY_PROP"), "5,2,9,1");
    }
    {
        TempDir rich;
        setUp(rich, "5000");
        AutoRun r = autoplay(rich, {"--games", "1"});
        EXPECT_EQ(r.code, 0) << r.err;
        ASSERT_EQ(r.scores.size(), 1u) << r.out;
        EXPECT_NE(r.out.find("autoplay: no energy left: buying a refill"), std::string::npos) << r.out;
        // Both owned props went along into the game: one of each is spent.
        EXPECT_EQ(pref(rich, "PLAY_PROP"), "5,1,9,0");
        EXPECT_EQ(pref(rich, "PLAY_POWER"), "4");
    }
}

TEST(AutoPlayer, TheSameGameOnOneOrFourDrawingThreads) {
    // Committed on purpose: a change of the game, the player or the art may move them, and then
    // they are updated deliberately. What must never differ is one run from another.
    const long kScore = 2216370;
    const uint64_t kTreeHash = 6157888282108800487ull;
    for (const char* threads : {"1", "4"}) {
        SCOPED_TRACE(std::string(threads) + " drawing threads");
        TempDir dir;
        AutoRun r =
            autoplay(dir, {"--games", "1", "--draw-threads", threads, "--dump", dir.file("tree.txt")}, false);
        ASSERT_EQ(r.code, 0) << r.err;
        ASSERT_EQ(r.scores.size(), 1u) << r.out;
        EXPECT_EQ(r.scores[0], kScore);
        std::ifstream in(dir.file("tree.txt"), std::ios::binary);
        std::string tree((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_NE(tree.find("PropScene"), std::string::npos) << tree;
        // FNV-1a, 64 bits.
        uint64_t hash = 14695981039346656037ull;
        for (unsigned char c : tree)
            hash = (hash ^ c) * 1099511628211ull;
        EXPECT_EQ(hash, kTreeHash) << tree;
    }
}
