// The desktop's ranking: order and the cut at ten with equal scores, a real store file reopened,
// unreadable stored texts, and the two native commands that reach it through the desktop shell.
#include "native/desktop/LocalRanking.h"

#include "engine/base/Platform.h"
#include "native/Cashier.h"
#include "native/Clock.h"
#include "native/GameProxy.h"
#include "native/NativeLog.h"
#include "native/NativeTestUtil.h"
#include "native/desktop/DesktopCashier.h"
#include "native/desktop/DesktopRanking.h"
#include "native/desktop/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

using native::MemoryPreferenceStore;
using native::desktop::LocalRanking;

namespace {

/// (score, time) of the entries, best first.
std::vector<std::pair<std::string, int64_t>> listed(const LocalRanking& r) {
    // The newest mark is left out, so tests compare it separately through newestTime().
    std::vector<std::pair<std::string, int64_t>> out;
    for (const auto& e : r.entries())
        out.emplace_back(e.score, e.time);
    return out;
}

/// The time of the entry marked newest (-1 when none is).
int64_t newestTime(const LocalRanking& r) {
    for (const auto& e : r.entries())
        if (e.newest) return e.time;
    return -1;
}

} // namespace

TEST(LocalRanking, BestFirstEqualScoresByAgeAndTheCutAtTen) {
    MemoryPreferenceStore store;
    LocalRanking r(store);
    EXPECT_TRUE(r.entries().empty());
    EXPECT_EQ(store.getStringForKey(LocalRanking::KEY), "") << "reading writes nothing";

    // Ten scores with two pairs of equals; each add reports its place at that moment.
    struct Add {
        const char* score;
        int place;
    };
    // The place counts from 1 at the moment of adding. The second 500 goes behind 900 and the
    // first 500, so it is 3; the later 700 goes behind 1234.5 and 900, so it is 3 as well; 50
    // fills the tenth and last place.
    const Add adds[] = {{"500", 1}, {"900", 1}, {"500", 3}, {"100", 4},   {"1234.5", 1},
                        {"700", 3}, {"100", 7}, {"300", 6}, {"20000", 1}, {"50", 10}};
    // Each add gets its own second, so the time identifies the entry: the two scores of 500 are
    // 1000 and 1002, the two of 100 are 1003 and 1006.
    int64_t t = 1000;
    for (const Add& a : adds)
        EXPECT_EQ(r.add(a.score, t++), a.place) << a.score;
    using L = std::vector<std::pair<std::string, int64_t>>;
    const L ten{{"20000", 1008}, {"1234.5", 1004}, {"900", 1001}, {"700", 1005}, {"500", 1000},
                {"500", 1002},   {"300", 1007},    {"100", 1003}, {"100", 1006}, {"50", 1009}};
    EXPECT_EQ(listed(r), ten);
    EXPECT_EQ(newestTime(r), 1009);

    // A place of 0 means that the score did not make the ranking.
    EXPECT_EQ(r.add("50", 2000), 0) << "equal to the last place: the older score keeps it";
    EXPECT_EQ(r.add("7", 2001), 0);
    EXPECT_EQ(listed(r), ten) << "nothing changed";
    EXPECT_EQ(newestTime(r), 1009) << "the mark stays on the newest entry of the ranking";

    // Seven entries stay ahead of it, the last being the 300 of time 1007, hence place 8.
    EXPECT_EQ(r.add("300", 2003), 8) << "an equal score ranks after the older one";
    L after = ten;
    // The expected list is built the same way: 50 drops off the end and the new 300 goes in at
    // index 7, which is place 8.
    after.pop_back();
    after.insert(after.begin() + 7, {"300", 2003});
    EXPECT_EQ(listed(r), after) << "the last place (50) went";
    EXPECT_EQ(newestTime(r), 2003);

    // The ranking now ends with two scores of 100, so a third is younger than both and finds no
    // place. The 99999 after it takes the first place and pushes out the 100 of time 1006.
    EXPECT_EQ(r.add("100", 2004), 0);
    EXPECT_EQ(r.add("99999", 2005), 1);
    EXPECT_EQ(r.entries().size(), LocalRanking::SIZE);
    EXPECT_EQ(r.entries().back().score, "100");
    EXPECT_EQ(r.entries().back().time, 1003) << "of two equal last scores, the newer one is cut";
}

TEST(LocalRanking, TheRankingSurvivesARestartOfTheStoreFile) {
    native_test::TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    {
        // The inner block ends the first store before the file is opened again, so what the second
        // store shows has to come from the file.
        native::desktop::SqlitePreferenceStore store(path);
        ASSERT_TRUE(store.isPersistent());
        LocalRanking r(store);
        r.add("4200", 1767225600);
        // This score does not fit into 32 bits, so it also shows that large scores are neither cut
        // off nor sorted as text or as small integers.
        r.add("9999999999", 1767312000);
        r.add("4200", 1767398400);
        store.close();
    }
    native::desktop::SqlitePreferenceStore reopened(path);
    LocalRanking r(reopened);
    using L = std::vector<std::pair<std::string, int64_t>>;
    EXPECT_EQ(listed(r), (L{{"9999999999", 1767312000}, {"4200", 1767225600}, {"4200", 1767398400}}));
    EXPECT_EQ(newestTime(r), 1767398400);
    // The stored text starts with "1" and then lists score,time pairs in the order they were
    // added, not by rank. Sorting happens on reading, which is why the 9999999999 stands second
    // here but first in the list above.
    EXPECT_EQ(reopened.getStringForKey(LocalRanking::KEY),
              "1;4200,1767225600;9999999999,1767312000;4200,1767398400");
}

// One damaged entry costs only itself: the good entries around it stay, with one warning, and the
// next score is added to them.
TEST(LocalRanking, ADamagedEntryIsLeftOutWithOneWarningAndTheOthersKept) {
    const char* damaged[] = {
        "100",        // no time
        "100,5,6",    // a field too many
        "abc,5",      // no number
        "-100,5",     // negative
        "nan,5",      // not finite
        "100,-5",     // a time before 1970
        "",           // an empty entry
        "\x01\xff,3", // bytes
    };
    for (const char* bad : damaged) {
        SCOPED_TRACE(bad);
        MemoryPreferenceStore store;
        // The damaged entry sits between two good ones, so reading has to carry on after it. The
        // empty one becomes two semicolons in a row.
        store.setStringForKey(LocalRanking::KEY, std::string("1;500,10;") + bad + ";700,20");
        LocalRanking r(store);
        {
            native_test::Warnings warnings;
            using L = std::vector<std::pair<std::string, int64_t>>;
            EXPECT_EQ(listed(r), (L{{"700", 20}, {"500", 10}}));
            EXPECT_EQ(warnings.lines().size(), 1u);
            EXPECT_EQ(warnings.count("1 damaged entry"), 1);
        }
        // ~Warnings clears the engine's sink, so this collector is made only after the block above
        // has ended; each of the two covers a single operation.
        native_test::Warnings once;
        EXPECT_EQ(r.add("300", 77), 3);
        // The add writes back only the entries that could be read, so the damaged one disappears
        // from the store. The single warning below belongs to the read that the add starts with.
        EXPECT_EQ(store.getStringForKey(LocalRanking::KEY), "1;500,10;700,20;300,77");
        EXPECT_EQ(once.lines().size(), 1u);
    }

    // Nine good entries and a bad one: all nine stay.
    std::string nine = "1";
    // This gives "1;100,1;200,2" and so on, with the damaged "9x9,5" right after "500,5".
    for (int i = 1; i <= 9; ++i)
        nine += ";" + std::to_string(i * 100) + "," + std::to_string(i) + (i == 5 ? ";9x9,5" : "");
    MemoryPreferenceStore store;
    store.setStringForKey(LocalRanking::KEY, nine);
    LocalRanking r(store);
    native_test::Warnings warnings;
    // 50 ranks below the nine good scores of 100 to 900 and so takes the tenth place; none of them
    // had to make room for it.
    EXPECT_EQ(r.add("50", 99), 10);
    EXPECT_EQ(r.entries().size(), 10u);
    EXPECT_EQ(r.entries().front().score, "900");

    // More than ten good entries: the best ten, cut as a new score is.
    store.setStringForKey(LocalRanking::KEY, "1;1,1;2,2;3,3;4,4;5,5;6,6;7,7;8,8;9,9;10,10;11,11;1,12");
    // The text holds twelve entries, the scores 1 to 11 and a second 1. The best ten are 11 down
    // to 2, so both ones are cut.
    EXPECT_EQ(r.entries().size(), 10u);
    EXPECT_EQ(r.entries().back().score, "2");
}

// A text of another version, or none at all, is not overwritten unseen: the next score first moves
// it to LOCAL_RANKING.broken (then -2, -3, never over an earlier one) and then starts a new ranking.
TEST(LocalRanking, AnUnreadableRankingIsKeptAsideBeforeANewOneIsWritten) {
    MemoryPreferenceStore store;
    LocalRanking r(store);
    const std::string key = LocalRanking::KEY;
    // A different leading number, plain garbage, and a number with no entries at all: none of them
    // may be taken for an empty ranking that can be overwritten.
    const char* unreadable[] = {"2;100,5", "garbage\n\x01\xff", "3"};
    const std::string aside[] = {key + ".broken", key + ".broken-2", key + ".broken-3"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(unreadable[i]);
        // This replaces the ranking left by the previous round; the texts already set aside stay
        // in the store, so each round has to find a new name.
        store.setStringForKey(LocalRanking::KEY, unreadable[i]);
        {
            native_test::Warnings warnings;
            // Reading reports the trouble and gives an empty list but leaves the stored text where
            // it is. Only the add further down moves it.
            EXPECT_TRUE(r.entries().empty());
            EXPECT_EQ(warnings.lines().size(), 1u);
            EXPECT_EQ(warnings.count(LocalRanking::KEY), 1);
            EXPECT_EQ(store.getStringForKey(aside[i]), "") << "reading moves nothing";
        }
        native_test::Warnings warnings;
        EXPECT_EQ(r.add("300", 77), 1);
        EXPECT_EQ(store.getStringForKey(LocalRanking::KEY), "1;300,77");
        EXPECT_EQ(store.getStringForKey(aside[i]), unreadable[i]);
        EXPECT_EQ(warnings.count(aside[i]), 1) << "the player is told where it went";
    }
    // After three rounds the first text is still under its own name, so the later ones did not
    // replace it.
    EXPECT_EQ(store.getStringForKey(aside[0]), unreadable[0]) << "an earlier one stays";
}

TEST(LocalRanking, ATextThatIsNoScoreIsRefusedAndNothingIsStored) {
    MemoryPreferenceStore store;
    LocalRanking r(store);
    // One valid score comes first, so the final check shows that refused texts leave an existing
    // ranking as it was.
    r.add("10", 1);
    // "1,2" and "3;4" contain the separators of the stored text and would break it up. " 7" and
    // "0x10" are forms that strtod accepts, so a plain conversion is not enough of a check;
    // "1e999" is too large for a double.
    for (const char* text : {"", "abc", "-5", "inf", "1,2", "3;4", " 7", "0x10", "1e999"}) {
        SCOPED_TRACE(text);
        native_test::Warnings warnings;
        EXPECT_EQ(r.add(text, 2), 0);
        EXPECT_EQ(warnings.count("no score"), 1);
    }
    EXPECT_EQ(store.getStringForKey(LocalRanking::KEY), "1;10,1");
    EXPECT_EQ(r.add("1e+15", 3), 1) << "the game's form of a score beyond 14 digits";
    // Zero is a valid score. It ranks behind 1e+15 and 10, hence place 3.
    EXPECT_EQ(r.add("0", 4), 3);
}

// On the desktop the game's commands reach the desktop shell, which keeps the ranking in the
// installed store, dated by the game's clock, and hands it to the installed view.
class DesktopRankingCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        native::PreferenceStore::setInstance(store_);
        // The shell has no sandbox store and no release callback; these tests need it only as the
        // receiver of the ranking commands.
        native::Cashier::setInstance(std::make_shared<native::desktop::DesktopCashier>(false, nullptr));
        native::setLogSink([this](const std::string& l) { logs_.push_back(l); });
        native::Clock::getInstance().startAt(1767225600);
    }
    void TearDown() override {
        // The view handler captures a local of the test body, which is gone by now, so it is
        // removed before anything else. The remaining lines undo the other global settings so that
        // no later test meets them.
        native::desktop::setRankingViewHandler({});
        native::setLogSink({});
        native::Cashier::setInstance(nullptr);
        native::PreferenceStore::setInstance(nullptr);
        native::Clock::getInstance().useSystemClock();
        engine::clearTargetPlatformOverride();
    }
    std::shared_ptr<MemoryPreferenceStore> store_ = std::make_shared<MemoryPreferenceStore>();
    std::vector<std::string> logs_;
};

TEST_F(DesktopRankingCommands, SaveScoreAddsToTheRankingAndShowRankOpensTheView) {
    std::vector<std::vector<LocalRanking::Entry>> shown;
    // Both desktop platforms go through the same steps and have to give the same stored text, so
    // each round starts by resetting the store, the view and the log.
    for (auto platform : {engine::Platform::Linux, engine::Platform::Windows}) {
        SCOPED_TRACE(int(platform));
        engine::setTargetPlatformOverride(platform);
        store_->setStringForKey(LocalRanking::KEY, "");
        // Without this the second round would still have the view of the first, and the ranking
        // would go there instead of to the log.
        native::desktop::setRankingViewHandler({});
        logs_.clear();
        native::dispatchGameProxy("JNI_SHOWRANK", "");
        ASSERT_FALSE(logs_.empty()) << "without a view the ranking is printed";
        EXPECT_NE(logs_[0].find("0 entries"), std::string::npos);

        native::desktop::setRankingViewHandler([&](const auto& entries) { shown.push_back(entries); });
        native::dispatchGameProxy("JNI_SAVESCORE", "1500");
        // The minute makes the second entry's time 1767225660, which shows that entries are dated
        // by the game's clock.
        native::Clock::getInstance().advance(60);
        native::dispatchGameProxy("JNI_SAVESCORE", "2750.5");
        EXPECT_EQ(store_->getStringForKey(LocalRanking::KEY), "1;1500,1767225600;2750.5,1767225660");
        // Only the view opened by the next command is to be counted.
        shown.clear();
        native::dispatchGameProxy("JNI_SHOWRANK", "");
        ASSERT_EQ(shown.size(), 1u);
        ASSERT_EQ(shown[0].size(), 2u);
        // The better score comes first and is also the one saved last, so it carries the newest
        // mark and the 1500 does not.
        EXPECT_EQ(shown[0][0].score, "2750.5");
        EXPECT_TRUE(shown[0][0].newest);
        EXPECT_FALSE(shown[0][1].newest);
        // Takes the minute back, so the second platform starts at the same time and can expect
        // exactly the same text.
        native::Clock::getInstance().advance(-60);
    }
}

TEST_F(DesktopRankingCommands, OtherCommandsAndOtherPlatformsLeaveTheRankingAlone) {
    engine::setTargetPlatformOverride(engine::Platform::Linux);
    // The false return means that the command does not belong to the ranking and is left to
    // others.
    EXPECT_FALSE(native::desktop::handleRankingCommand("JNI_TRACKERSCREEN", "BeginScene"));
    native::dispatchGameProxy("JNI_ADSTIRMRAIDVIEW", "");
    // The store has no key at all, so the command did not even write an empty ranking; all it left
    // is the one log line that names it.
    EXPECT_EQ(store_->entries().size(), 0u);
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_NE(logs_[0].find("JNI_ADSTIRMRAIDVIEW"), std::string::npos);
    // The same command that saves on the desktop must leave this store untouched once the platform
    // is Android.
    engine::setTargetPlatformOverride(engine::Platform::Android);
    native::dispatchGameProxy("JNI_SAVESCORE", "1500");
    EXPECT_EQ(store_->getStringForKey(LocalRanking::KEY), "") << "Android's ranking is the bridge's";
}
