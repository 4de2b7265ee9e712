// The result view: the numbers shown, coins credited on showing, the best score on OK, the share text.
#include "src/ui/view/resultView.h"
#include "common/ShareRecordingCashier.h"
#include "common/ShownMessage.h"
#include "game/ui/view/ViewFixture.h"
#include "src/framework/functions.h"
#include "src/gameLinks.h"

using namespace engine;
using testing_support::ShareRecordingCashier;
using testing_support::ViewTest;

namespace {

// Opens a resultView with a chosen score, combo and coin count, and follows what showing it,
// pressing OK and sharing do to the player data, the store and the native side. SetUp puts a
// recording cashier in the global slot and selects iOS, so score commands and share texts end up
// in lists the tests can read. Coins are credited on showing and the best score on OK, so the
// tests check the state between those two steps as well as after them.
class ResultViewTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        native::Cashier::setInstance(cashier);
        engine::setTargetPlatformOverride(engine::Platform::IOS); // native commands reach the cashier
    }
    // Empties the global slot, so the recorder does not stay installed after the test.
    void TearDown() override { native::Cashier::setInstance(nullptr); }

    std::shared_ptr<resultView> open(double score, int combo, int coin) {
        auto view = std::make_shared<resultView>(score, combo, coin);
        view->show();
        app.step(POP_FRAMES);
        return view;
    }
    // Gives the label's string, or a text with the widget's name when it is missing or no Text, so
    // a failure says which label was wrong.
    std::string text(const resultView& view, const std::string& name) {
        auto t = std::dynamic_pointer_cast<widgets::Text>(widget(view, name));
        return t ? t->getString() : "<no text " + name + ">";
    }

    // The fixture shares ownership with the global slot, which lets tests read the records and set
    // answers directly.
    std::shared_ptr<ShareRecordingCashier> cashier = std::make_shared<ShareRecordingCashier>();
};

TEST_F(ResultViewTest, ShowingPlaysTheMusicShowsTheNumbersAndCreditsTheCoinsAtOnce) {
    struct Case {
        double score;
        int combo, coin;
        const char *scoreText, *comboText, *coinText;
    };
    const Case cases[] = {
        {1234.5, 12, 37, "1234.5", "12", "37"},
        {1200, 3, 0, "1200", "3", "0"},     // a whole score has no point; no coins credits none
        {0.1 + 0.2, 0, 1, "0.3", "0", "1"}, // no binary noise past 14 digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scoreText);
        // The player is not reset between the cases, so the coins add up over the loop and each
        // check is relative: 37 more, then none, then 1 more.
        double before = Player->coin();
        // The list of tunes grows over the loop too; one entry more than before means the music
        // was started exactly once.
        size_t tunes = sound->music.size();
        auto view = open(c.score, c.combo, c.coin);
        ASSERT_EQ(sound->music.size(), tunes + 1);
        EXPECT_EQ(sound->music.back().path, "res/sound/result.mp3");
        EXPECT_FALSE(sound->music.back().loop);
        EXPECT_EQ(text(*view, "label_score"), c.scoreText);
        EXPECT_EQ(text(*view, "label_combo"), c.comboText);
        EXPECT_EQ(text(*view, "label_coin"), c.coinText);
        EXPECT_EQ(Player->coin(), before + c.coin);
        // The store holds the new total as text, not the coins of this result alone.
        EXPECT_EQ(store->getStringForKey("PLAY_COIN"), numberToText(before + c.coin))
            << "saved before any press";
        for (const auto& cmd : cashier->commands)
            EXPECT_NE(cmd.first, "JNI_SAVESCORE") << "the best score waits for OK";
    }
}

TEST_F(ResultViewTest, ShowingTheSameResultAgainDoesNotPayTwice) {
    double before = Player->coin();
    auto view = open(100, 1, 25);
    // The same object is shown a second time. The total must rise by 25 and not by 50.
    view->show();
    EXPECT_EQ(Player->coin(), before + 25);
}

TEST_F(ResultViewTest, OkRecordsOnlyAHigherBestThenEntersPropSelection) {
    struct Case {
        double score;
        double wantBest;
        bool reported;
    };
    // With 500 stored, 499 is lower and 500 only equal, so neither is reported; 500.25 is higher
    // and becomes the new best.
    const Case cases[] = {{499, 500, false}, {500, 500, false}, {500.25, 500.25, true}};
    registerPropScene();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        // The order matters: the best is stored first, then the player data is dropped and fetched
        // anew, so that it starts from 500 whatever the round before recorded.
        store->setStringForKey("MAX_SCORE", "500");
        play::resetInstance();
        player();
        cashier->commands.clear();
        // The round before ended in PropScene, so the play scene is put back before the view
        // opens.
        showPlayScene();
        auto view = open(c.score, 0, 0);
        EXPECT_EQ(Player->getHeightScore(), 500) << "showing alone records nothing";
        tapWidget(*view, "btn_ok");
        app.step(2);
        EXPECT_EQ(Player->getHeightScore(), c.wantBest);
        EXPECT_EQ(store->getStringForKey("MAX_SCORE"), numberToText(c.wantBest));
        using Commands = std::vector<std::pair<std::string, std::string>>;
        const Commands want = c.reported ? Commands{{"JNI_SAVESCORE", "500.25"}} : Commands{};
        Commands scores;
        // Other commands are passed over, but the score commands must match exactly: none, or a
        // single one with the value "500.25".
        for (const auto& cmd : cashier->commands)
            if (cmd.first == "JNI_SAVESCORE") scores.push_back(cmd);
        EXPECT_EQ(scores, want);
        EXPECT_EQ(runningScene(), "PropScene");
    }
}

TEST_F(ResultViewTest, EachShareSendsTheTextOfThePlayersLanguage) {
    const std::string en = std::string("I scored 1234.5 #PIPPALO Free on ios ") + links::SHARE_IOS_EN +
                           " Android " + links::SHARE_ANDROID_EN + " #Tolvane";
    const std::string jp = std::string("ピッパロで1234.5点を獲得したよ！みんなで遊ぼう！ios ") +
                           links::SHARE_IOS_JP + " Android " + links::SHARE_ANDROID_JP +
                           " #ピッパロ #トルヴェイン";
    struct Case {
        const char* language;
        const std::string& want;
    };
    // Only the exact "en" gives the English text; "EN" and an empty language fall to the Japanese
    // one.
    const Case cases[] = {{"en", en}, {"jp", jp}, {"EN", jp}, {"", jp}};
    // One view serves all the cases. The language changes while it is open, so the text has to be
    // made at the press and not when the view is built.
    auto view = open(1234.5, 7, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Player->setlanguage(c.language);
        cashier->shares.clear();
        // Two presses must send two equal texts, so the button still works after the first share.
        tapWidget(*view, "btn_tw");
        tapWidget(*view, "btn_tw");
        EXPECT_EQ(cashier->shares, (std::vector<std::string>{c.want, c.want}));
    }
    EXPECT_EQ(view->basepanel->getParent(), scene.get()) << "sharing leaves the result up";
    EXPECT_EQ(testing_support::messageCount(), 0u)
        << "a shell with its own share sheet tells the player itself";
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with these words. The whole score 1200 shows no point.
    EXPECT_EQ(resultView::shareText(1200, "en").rfind("I scored 1200 #PIPPALO", 0), 0u);
}

TEST_F(ResultViewTest, AShareSaysWhereThePictureWentAndThatTheTextIsOnTheClipboard) {
    auto view = open(1234.5, 7, 3);
    struct Case {
        const char* language;
        ShareRecordingCashier::ShareResult result;
        std::string want;
    };
    const std::string file = "/pictures/pippalo-20260101-000000.png";
    // Each result holds the picture's path and whether the text was copied. An empty path means
    // the picture was not saved, and without a copy the clipboard line is left out, so {"", false}
    // leaves a single line.
    const Case cases[] = {
        {"jp",
         {file, true},
         "スクリーンショットを保存しました\n" + file +
             "\nシェア用のテキストをクリップボードにコピーしました"},
        {"en", {file, true}, "Screenshot saved to\n" + file + "\nThe share text is on the clipboard"},
        {"en", {file, false}, "Screenshot saved to\n" + file},
        {"en", {"", true}, "The screenshot could not be saved\nThe share text is on the clipboard"},
        {"jp", {"", false}, "スクリーンショットを保存できませんでした"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        Player->setlanguage(c.language);
        // Set before the tap, so that the share started by it gets this result.
        cashier->answer = c.result;
        tapWidget(*view, "btn_tw");
        app.step(20);
        EXPECT_EQ(testing_support::newestMessage(), c.want);
        EXPECT_TRUE(testing_support::newestMessageFitsTheScreen());
    }
}

} // namespace
