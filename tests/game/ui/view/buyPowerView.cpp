// The buy-energy view: the price, too few coins, the report to the opener and what is saved.
#include "src/ui/view/buyPowerView.h"
#include "common/ShownMessage.h"
#include "common/SystemFixture.h"
#include "src/framework/display.h"
#include "src/framework/studio/UILayerExtend.h"

using namespace engine;
using testing_support::SystemTest;

namespace {

// Each test writes coins and energy into the store as strings, loads the player from them, opens
// the view and presses its buttons through real taps at their screen position. The outcome is read
// from the player, from the EVENT_BUY reports counted by a listener, and from the messages on
// screen. The order matters: stored values must be in place before player() loads them, and a
// player loaded earlier must first be dropped with play::resetInstance().
class BuyPowerViewTest : public SystemTest {
  protected:
    static constexpr int POP_FRAMES = 13;

    explicit BuyPowerViewTest(int height = 960) : SystemTest(height) {}

    // Does not load the player, so that a test can fill the store first; each test calls player()
    // itself.
    void SetUp() override {
        Command->loadSpriteFrameCache();
        scene = display::newScene("PropScene");
        app.show(scene);
        app.step();
    }
    std::shared_ptr<buyPowerView> open() {
        auto view = std::make_shared<buyPowerView>();
        // Notes the energy at the moment of the report, which shows whether the refill came before
        // the event. The listener uses this fixture, so the view must not report after the test
        // has ended.
        view->addEventListener("EVENT_BUY", [this](const Event& e) {
            ++bought;
            powerAtReport = Player->power();
            lastEvent = e;
        });
        view->show();
        app.step(POP_FRAMES);
        return view;
    }
    // A failed ASSERT_TRUE leaves only this helper, and the calling test goes on. The view must
    // have been shown before, as its panel is used unchecked.
    void tapWidget(const buyPowerView& view, const std::string& name) {
        auto w = UILayerExtend::getChild(view.basepanel.get(), name);
        ASSERT_TRUE(w) << name;
        Size s = w->getContentSize();
        Vec2 at = w->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
        app.tap(at.x, at.y);
    }
    // Closed means either no panel yet or a panel that has been taken off its parent.
    static bool isOpen(const buyPowerView& view) { return view.basepanel && view.basepanel->getParent(); }

    /// Too few coins: the view stays, nothing changes, and a message in each language names the price.
    void checkTooFewCoinsMessage() {
        // One coin below the price of 1000.
        store->setStringForKey("PLAY_COIN", "999");
        store->setStringForKey("PLAY_POWER", "1");
        play::resetInstance();
        player();
        auto view = open();
        // The same view stays open for both rounds, so the message must take the language set at
        // the time of the press, not the one at opening.
        for (const char* lang : {"jp", "en"}) {
            SCOPED_TRACE(lang);
            Player->setlanguage(lang);
            tapWidget(*view, "btn_ok");
            app.step(20);
            const std::string shown = testing_support::newestMessage();
            EXPECT_NE(shown.find("1000"), std::string::npos) << shown;
            EXPECT_NE(shown.find(std::string(lang) == "jp" ? "コインが足りません" : "Not enough coins"),
                      std::string::npos)
                << shown;
            EXPECT_TRUE(testing_support::newestMessageFitsTheScreen());
            EXPECT_TRUE(isOpen(*view));
        }
        // One message for each of the two presses.
        EXPECT_EQ(testing_support::messageCount(), 2u);
        EXPECT_EQ(Player->coin(), 999);
        EXPECT_EQ(Player->power(), 1);
        EXPECT_EQ(bought, 0);
    }

    ScenePtr scene;
    int bought = 0;
    double powerAtReport = -1;
    Event lastEvent;
};

class BuyPowerViewTallTest : public BuyPowerViewTest {
  protected:
    // The same check on the taller screen, where the message must fit as well.
    BuyPowerViewTallTest() : BuyPowerViewTest(1136) {}
};

TEST_F(BuyPowerViewTest, PriceIsTakenOnlyWithEnoughCoins) {
    struct Case {
        const char* coins;
        const char* power;
        double coinsAfter;
        int reports;
    } cases[] = {
        {"1000", "2", 0, 1},    // exactly the price
        {"999", "2", 999, 0},   // one short: nothing, and the view stays
        {"5000", "5", 4000, 1}, // already full: still sold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        store->setStringForKey("PLAY_COIN", c.coins);
        store->setStringForKey("PLAY_POWER", c.power);
        // A refill time already under way, so the 0 expected after a sale shows that the sale
        // cleared it.
        store->setStringForKey("POWER_TIME", std::to_string(EPOCH - 10));
        play::resetInstance();
        player();
        bought = 0;
        auto view = open();
        // The cases share one scene, where the message of an earlier refusal may still be showing,
        // so only the difference counts.
        const size_t messagesBefore = testing_support::messageCount();
        tapWidget(*view, "btn_ok");
        app.step(10);
        EXPECT_EQ(Player->coin(), c.coinsAfter);
        EXPECT_EQ(bought, c.reports);
        EXPECT_EQ(isOpen(*view), c.reports == 0);
        EXPECT_EQ(testing_support::messageCount() - messagesBefore, c.reports ? 0u : 1u)
            << "a refusal is told, a sale is not";
        // A sale fills the energy to 5 whatever it was. The 2 is the starting energy of the one
        // refused case; another refused row with a different value would need its own.
        EXPECT_EQ(Player->power(), c.reports ? 5 : 2);
        if (c.reports) {
            EXPECT_EQ(powerAtReport, 5) << "reported after the energy is full";
            EXPECT_EQ(lastEvent.name, "EVENT_BUY");
            EXPECT_EQ(Player->powertime(), 0);
        } else {
            // A sale closes the view by itself; after a refusal the test must do it before the
            // next case opens another.
            view->close();
            app.step(10);
        }
    }
}

TEST_F(BuyPowerViewTest, TooFewCoinsSayThatTheRefillNeedsAThousand) {
    checkTooFewCoinsMessage();
}

TEST_F(BuyPowerViewTallTest, TooFewCoinsSayThatTheRefillNeedsAThousand) {
    checkTooFewCoinsMessage();
}

TEST_F(BuyPowerViewTest, PurchaseIsSavedAtOnce) {
    store->setStringForKey("PLAY_COIN", "2500");
    store->setStringForKey("PLAY_POWER", "1");
    store->setStringForKey("POWER_TIME", std::to_string(EPOCH - 10));
    player();
    auto view = open();
    tapWidget(*view, "btn_ok");
    // Nothing but the tap runs before the player is dropped, so 2500 - 1000 = 1500 can only be
    // read back if the press itself saved the sale.
    play::resetInstance(); // as after a restart of the app
    player();
    EXPECT_EQ(Player->coin(), 1500);
    EXPECT_EQ(Player->power(), 5);
    EXPECT_EQ(store->getStringForKey("POWER_TIME"), "0");
}

TEST_F(BuyPowerViewTest, ASecondPressWhileTheViewShrinksAwayBuysNothing) {
    player();
    auto view = open();
    tapWidget(*view, "btn_ok");
    // Two frames into the closing, the button is still there to be tapped.
    app.step(2);
    tapWidget(*view, "btn_ok");
    app.step(10);
    // The player starts with 10000 coins here, so 9000 means that the price was taken once.
    EXPECT_EQ(Player->coin(), 9000);
    EXPECT_EQ(bought, 1);
    view->show(); // a new showing sells again
    app.step(POP_FRAMES);
    tapWidget(*view, "btn_ok");
    EXPECT_EQ(Player->coin(), 8000);
    EXPECT_EQ(bought, 2);
}

TEST_F(BuyPowerViewTest, CloseBuysNothingAndTheTitleFollowsTheLanguage) {
    player();
    auto view = open();
    // Looks the title up anew on each call, because the second show() may have built another
    // panel.
    auto title = [&] {
        return UILayerExtend::getChild(view->basepanel.get(), "img_title")->getInspectFrame();
    };
    EXPECT_EQ(title(), "res/images/language/jp/la_font_05.png");
    tapWidget(*view, "btn_close");
    app.step(10);
    EXPECT_FALSE(isOpen(*view));
    EXPECT_EQ(Player->coin(), 10000);
    EXPECT_EQ(bought, 0);
    // Changed while the view is closed; the same view object must pick up the new language on its
    // next showing.
    Player->setlanguage("en");
    view->show();
    app.step(POP_FRAMES);
    EXPECT_EQ(title(), "res/images/language/en/la_font_05.png");
}

} // namespace
