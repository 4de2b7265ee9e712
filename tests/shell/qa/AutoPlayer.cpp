// The demo player through the executable's entry: from a fresh data folder it gets through the terms
// and the menus to a result and scores far above a game left alone; with no energy it buys a refill
// when the coins allow (taking owned props along) and stops with a message when they do not. The same
// command plays the same game, whatever the number of drawing threads.
#include "shell/qa/AutoPlayer.h"

#include "common/Headless.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageView.h"
#include "engine/widgets/Text.h"
#include "native/NativeTestUtil.h"
#include "native/desktop/SqlitePreferenceStore.h"
#include "shell/App.h"
#include "src/app/data/play.h"
#include "src/framework/display.h"
#include "src/gameInit.h"
#include "src/ui/scene/SceneNames.h"
#include "tests/shell/FreshRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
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
    testing_support::FreshRun run = testing_support::runFresh(args);
    AutoRun r;
    r.code = run.code;
    r.out = run.out;
    r.err = run.err;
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

namespace {

/// A prop selection as the player sees it: coins, the energy images (none when the art is broken),
/// and the two buttons, whose taps are counted.
struct FakePropScene {
    engine::ScenePtr scene = engine::Scene::create();
    int refills = 0, starts = 0;

    explicit FakePropScene(const std::vector<std::string>& energyFrames) {
        engine::Director::getInstance()->getSpriteFrameCache().addSpriteFramesWithFile(
            std::string(PIPPALO_SOURCE_DIR) + "/res/images/main.plist");
        scene->setName("PropScene");
        auto panel = engine::Node::create();
        panel->setName("Prop_Panel");
        panel->setContentSize(engine::Size(640, 960));
        scene->addChild(panel);
        auto coins = engine::widgets::Text::create("5000");
        coins->setName("label_coin");
        panel->addChild(coins);
        for (size_t i = 0; i < energyFrames.size(); ++i) {
            auto unit = engine::widgets::ImageView::create();
            unit->loadTexture(energyFrames[i], engine::widgets::TextureResType::Plist);
            unit->setPosition(100 + 60 * float(i), 800);
            panel->addChild(unit);
        }
        addButton(*panel, "btn_addPower", {500, 800}, refills);
        addButton(*panel, "btn_play", {320, 100}, starts);
    }
    static void addButton(engine::Node& panel, const std::string& name, engine::Vec2 at, int& taps) {
        auto b = engine::widgets::Button::create();
        b->setName(name);
        b->setContentSize(engine::Size(80, 80));
        b->setPosition(at);
        b->setTouchEnabled(true);
        b->addClickEventListener([&taps](engine::widgets::Widget*) { ++taps; });
        panel.addChild(b);
    }
};

} // namespace

// Coins go on a refill only when the energy display was read and shows no unit: a display that
// cannot be read (broken art) makes the player try START and then stop, never buy.
TEST(AutoPlayer, BuysARefillOnlyWhenItReadTheEnergyDisplayAtZero) {
    struct Case {
        const char* name;
        std::vector<std::string> frames;
        int refills, starts;
        bool stops;
    };
    const std::string fullUnit = "main_prop_img_06.png", emptyUnit = "main_prop_img_07.png";
    const std::vector<Case> cases = {
        {"no energy shown", std::vector<std::string>(5, emptyUnit), 1, 0, false},
        {"two units", {fullUnit, fullUnit, emptyUnit, emptyUnit, emptyUnit}, 0, 1, false},
        {"an unreadable display", {}, 0, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::Headless app;
        FakePropScene fake(c.frames);
        // The player tells scenes apart by the names they were built under.
        display::registerScene(scenes::PROP_SCENE, [&fake](const std::vector<Value>&) { return fake.scene; });
        app.show(display::buildScene(scenes::PROP_SCENE));
        std::ostringstream out;
        shell::AutoPlayer player(out, {});
        for (int frame = 0; frame < 60 * 4 && !player.stopped(); ++frame) {
            player.step(1.0 / 60);
            app.step();
            if (fake.refills || (fake.starts && !c.stops)) break;
        }
        EXPECT_EQ(fake.refills, c.refills) << out.str();
        EXPECT_EQ(fake.starts, c.starts) << out.str();
        EXPECT_EQ(player.stopped(), c.stops) << out.str();
        if (c.stops) {
            EXPECT_NE(out.str().find("cannot read the energy display"), std::string::npos) << out.str();
        }
        display::clearSceneRegistry();
    }
}

namespace {
// AddressSanitizer builds define this (GCC and Clang alike).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

/// FNV-1a, 64 bits, of a file's bytes.
uint64_t fileHash(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    uint64_t hash = 14695981039346656037ull;
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it)
        hash = (hash ^ static_cast<unsigned char>(*it)) * 1099511628211ull;
    return hash;
}
} // namespace

TEST(AutoPlayer, TheSameGameOnOneOrFourDrawingThreads) {
    // A whole game drawn on every frame takes most of a minute under AddressSanitizer; that build
    // runs the shorter golden game below instead.
    if (kSanitized) GTEST_SKIP() << "the whole golden game is left to the normal build";
    // Committed on purpose: a change of the game, the player or the art may move them, and then
    // they are updated deliberately. What must never differ is one run from another.
    const long kScore = 1270210;
    const uint64_t kTreeHash = 17085607304353965232ull;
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

// The first 45 seconds of the same game, the last frame drawn: the score so far, the scene's tree
// and the picture are the same on one drawing thread or four, in every build.
TEST(AutoPlayer, TheFirstSecondsOfTheGameOnOneOrFourDrawingThreads) {
    // Committed on purpose, as the whole game's values above.
    const std::string kProgress =
        "autoplay: the run ended during game 1: score so far 349900, 49 s left on the clock";
    const uint64_t kTreeHash = 10923094049096699177ull;
    std::optional<uint64_t> picture;
    for (const char* threads : {"1", "4"}) {
        SCOPED_TRACE(std::string(threads) + " drawing threads");
        TempDir dir;
        AutoRun r = autoplay(dir,
                             {"--seconds", "45", "--draw-threads", threads, "--dump", dir.file("tree.txt"),
                              "--screenshot", dir.file("last.png")},
                             false);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.out.find(kProgress + "\n"), std::string::npos) << r.out;
        EXPECT_EQ(fileHash(dir.file("tree.txt")), kTreeHash);
        const uint64_t shot = fileHash(dir.file("last.png"));
        if (picture) {
            EXPECT_EQ(shot, *picture) << "the last frame differs";
        }
        picture = shot;
    }
}
