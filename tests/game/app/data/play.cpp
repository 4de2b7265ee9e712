// The player profile: first run, energy credited while the game was closed, props and best score.
#include "common/SystemFixture.h"
#include "src/framework/functions.h"
#include "src/gameInit.h"

using testing_support::SystemTest;

namespace {
using Entries = std::map<std::string, std::string>;
}

// Score, energy and props are answered from defaults without being written, so reading a fresh
// profile leaves just two keys in the store.
TEST_F(SystemTest, AFreshStoreGivesTheFirstRunProfileAndStoresOnlyCoinsAndLanguage) {
    play* p = player();
    EXPECT_EQ(p->getheightScore(), 0);
    EXPECT_EQ(p->coin(), 10000);
    EXPECT_EQ(p->power(), MAX_POWER);
    EXPECT_TRUE(p->props().empty());
    EXPECT_EQ(p->language(), "jp");
    EXPECT_TRUE(p->isNewPlayer());
    // Compares the whole map, so an extra key written during the first run fails here as well.
    EXPECT_EQ(store->entries(), (Entries{{"PLAY_COIN", "10000"}, {"PLAY_LANGUAGE", "jp"}}));
    // Clears the first-run flag for the running profile only; the store still has two entries
    // afterwards.
    p->setisNewPlayer();
    EXPECT_FALSE(p->isNewPlayer());
    EXPECT_EQ(store->entries().size(), 2u);
}

// One energy point takes 300 seconds. With 2 points and 700 seconds gone, 700 / 300 gives 2 points
// and a rest of 100, so the profile shows 4 and its clock stands at now - 100. The rest must be
// kept, or each restart would cost the player the time already waited.
TEST_F(SystemTest, EnergyRegainedWhileClosedIsCreditedAndTheWaitedPartCarriesOver) {
    struct Case {
        const char* power;
        int64_t secondsAgo;
        double wantPower;
        // An optional holding 0 differs from an empty one: 0 means the clock restarts at the
        // present second, while an empty one means the stored time itself is 0.
        std::optional<int64_t> wantTimeAgo; // none: the clock stops (0)
    };
    const Case cases[] = {
        {"2", 700, 4, 100},          // two whole intervals, 100 s of the third already waited
        {"4", 301, 5, std::nullopt}, // full: the clock stops
        {"1", 299, 1, 299},          // not a whole interval yet: nothing changes but the carry
        {"3", -50, 3, -50},          // a clock set back a little gains nothing and moves nothing
        {"3", -301, 3, 0},           // more than an interval ahead: the refill counts from now
        {"3", -30 * 86400, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.power + std::string(" / ") + std::to_string(c.secondsAgo));
        store->setStringForKey("PLAY_COIN", "5");
        store->setStringForKey("PLAY_POWER", c.power);
        // All expected times are counted from this one reading, so the test clock must not be
        // stepped between here and the checks.
        int64_t now = native::Clock::getInstance().now();
        store->setStringForKey("POWER_TIME", std::to_string(now - c.secondsAgo));
        // The stored values have to be in place before this reset, because the credit is worked
        // out when the profile is built anew from the store.
        play::resetInstance();
        play* p = player();
        EXPECT_EQ(p->power(), c.wantPower);
        double wantTime = c.wantTimeAgo ? double(now - *c.wantTimeAgo) : 0;
        EXPECT_EQ(p->powertime(), wantTime);
        // The credited values must be written back too, otherwise the next start would count the
        // same absence from the old time again.
        EXPECT_EQ(store->getStringForKey("PLAY_POWER"), numberToText(c.wantPower));
        EXPECT_EQ(store->getStringForKey("POWER_TIME"), numberToText(wantTime));
    }
}

// The clock marks when the refill began, not the last spend. If the second spend moved it, the ten
// seconds already waited would be lost.
TEST_F(SystemTest, SpendingFromFullStartsTheRefillClockAndLaterSpendsLeaveIt) {
    play* p = player();
    int64_t start = native::Clock::getInstance().now();
    p->usePower();
    EXPECT_EQ(p->power(), 4);
    EXPECT_EQ(p->powertime(), double(start));
    // Ten seconds are below the 300 second interval, so nothing is regained and the next spend
    // leads from 4 to 3.
    app.stepSeconds(10);
    p->usePower();
    EXPECT_EQ(p->powertime(), double(start));
    EXPECT_EQ(store->getStringForKey("PLAY_POWER"), "3");
    // 3 + 2 reaches the maximum of 5, so the time passed along, 123, is not kept.
    p->addPower(2, 123);
    EXPECT_EQ(p->powertime(), 0); // back to full: the clock stops
    EXPECT_EQ(store->getStringForKey("POWER_TIME"), "0");
}

TEST_F(SystemTest, PropsAreStoredAsIdAndCountPairs) {
    play* p = player();
    p->saveProp();
    EXPECT_EQ(store->getStringForKey("PLAY_PROP"), "");
    p->addProp("5", 1);
    EXPECT_EQ(store->getStringForKey("PLAY_PROP"), "5,1");
    // A numeric id and its text form share one record: 7.0 with 2 and "7" with 1 add up to 3 under
    // the key "7".
    p->addProp(7.0, 2);
    p->addProp("7", 1);
    EXPECT_EQ(p->props().at("7").count, 3);
    p->addProp("7", -3);
    EXPECT_EQ(store->getStringForKey("PLAY_PROP"), "5,1,7,0"); // a record at 0 stays

    // The list is read in pairs, so the last id, 9, has no count and is dropped while the pair 5,1
    // before it survives.
    store->setStringForKey("PLAY_PROP", "5,1,9");
    play::resetInstance();
    p = player();
    ASSERT_EQ(p->props().size(), 1u);
    EXPECT_EQ(p->props().at("5").count, 1);
}

TEST_F(SystemTest, OnlyABetterScoreIsStoredAndReportedToTheRanking) {
    // The score report is caught at the Java bridge, so the test has to run as Android before the
    // first score is set.
    engine::setTargetPlatformOverride(engine::Platform::Android);
    std::vector<std::string> sent;
    native::JniHelperManager::getInstance().registerStaticMethod(
        native::JniHelperManager::CLASS_NAME, "gameProxy", native::JniHelperManager::GAME_PROXY_SIGNATURE,
        [&](const std::vector<std::string>& args) { sent.push_back(args.at(0) + "=" + args.at(1)); });
    play* p = player();
    p->setHeightScore(1234.5);
    EXPECT_EQ(store->getStringForKey("MAX_SCORE"), "1234.5");
    // An equal score is not a better one: neither this call nor the 10 after it may send a second
    // report.
    p->setHeightScore(1234.5);
    p->setHeightScore(10);
    EXPECT_EQ(sent, (std::vector<std::string>{"JNI_SAVESCORE=1234.5"}));
    // This getter gives the stored text, unlike getHeightScore, which gives a number.
    EXPECT_EQ(p->getHeightScoreByFile(), "1234.5");
}

// Stored values are outside input: each value that is no number, out of range or unknown is replaced
// by a sound one, with exactly one warning naming it.
TEST_F(SystemTest, TamperedStoredValuesAreClampedOrDefaultedWithOneWarningEach) {
    // Each case spoils one key, runs its own check on the loaded profile and then compares the
    // listed store entries. An empty list means the store is not looked at for that case.
    struct Case {
        const char* key;
        const char* stored;
        std::function<void(play*)> check;
        Entries written; ///< what the store holds afterwards (only the keys listed)
    };
    const std::vector<Case> cases = {
        {"PLAY_POWER",
         "100",
         [](play* p) {
             // 100 is cut to the maximum of 5, and full energy needs no refill, so the clock is 0
             // as well.
             EXPECT_EQ(p->power(), MAX_POWER);
             EXPECT_EQ(p->powertime(), 0);
         },
         {{"PLAY_POWER", "5"}, {"POWER_TIME", "0"}}},
        {"PLAY_POWER", "-3", [](play* p) { EXPECT_EQ(p->power(), 0); }, {{"PLAY_POWER", "0"}}},
        {"PLAY_POWER", "lots", [](play* p) { EXPECT_EQ(p->power(), MAX_POWER); }, {}},
        {"PLAY_COIN",
         "12x",
         [](play* p) {
             EXPECT_EQ(p->coin(), 10000);
             // An unreadable coin entry gives the starting amount of 10000, yet the player does
             // not count as new.
             EXPECT_FALSE(p->isNewPlayer());
         },
         {}},
        {"MAX_SCORE", "1e999", [](play* p) { EXPECT_EQ(p->getHeightScore(), 0); }, {}},
        {"MAX_SCORE", "nan", [](play* p) { EXPECT_EQ(p->getHeightScore(), 0); }, {}},
        {"POWER_TIME", "soon", [](play* p) { EXPECT_EQ(p->powertime(), 0); }, {}},
        {"PLAY_PROP",
         "3,2,7,many",
         [](play* p) {
             EXPECT_EQ(p->props().at("3").count, 2);
             // A count that is no number keeps its prop with 0, whereas an id with no count at all
             // is dropped.
             EXPECT_EQ(p->props().at("7").count, 0);
         },
         {}},
        {"PLAY_LANGUAGE", "xx", [](play* p) { EXPECT_EQ(p->language(), "jp"); }, {{"PLAY_LANGUAGE", "jp"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
        // A new store for each case keeps values corrected in one case from reaching the next.
        store = std::make_shared<native::MemoryPreferenceStore>();
        native::PreferenceStore::setInstance(store);
        store->setStringForKey("PLAY_COIN", "500");
        store->setStringForKey("PLAY_POWER", "2");
        // Written after the two ordinary values, so that a case about coins or energy replaces
        // them instead of being overwritten.
        store->setStringForKey(c.key, c.stored);
        // Warnings pile up over the whole test, so each case looks only at those added after this
        // point.
        size_t before = app.warnings().size();
        play::resetInstance();
        play* p = player();
        c.check(p);
        // The warning about a bad prop count may name the prop instead of the store key, so both
        // forms are accepted. The two searches are joined by "or", which counts a warning once
        // even if it matches both.
        int mentions = 0;
        for (size_t i = before; i < app.warnings().size(); ++i)
            mentions += app.warnings()[i].find(c.key) != std::string::npos ||
                        app.warnings()[i].find("prop 7") != std::string::npos;
        EXPECT_EQ(mentions, 1) << "one warning for the value";
        // Together with the count above this shows that the one warning for the value is also the
        // only warning of the load.
        EXPECT_EQ(app.warnings().size() - before, 1u);
        for (auto& [key, value] : c.written)
            EXPECT_EQ(store->getStringForKey(key), value) << key;
    }
}
