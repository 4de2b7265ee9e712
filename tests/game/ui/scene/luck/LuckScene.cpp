// The lucky draw: paying for a spin, where the wheel stops and what it gives, how it turns and lands
// under the pointer, and the store's coin packs.
#include "src/ui/scene/luck/LuckScene.h"
#include "game/ui/scene/main/PropSceneFixture.h"
#include "src/framework/mComponent/LabelElement.h"
#include "src/framework/mComponent/MUILoading.h"
#include "src/framework/mComponent/ScrollScreenMsg.h"
#include "src/ui/scene/main/PropScene.h"

#include <cmath>

using namespace engine;
using testing_support::MenuSceneTest;

namespace {

// Plays the wheel scene frame by frame and reads the outcome from the player's record, the
// preference store and the drawn nodes. A press on the start button takes 500 coins; the wheel
// then gains 30 degrees every six frames until a touch or the thirtieth step stops it. The prize
// is credited at that stop, while the picture coasts on until it meets the stored angle. open()
// has to run before the helpers, which read the scene pointer it sets. Purchases wait in store_
// until a test answers them.
class LuckSceneTest : public MenuSceneTest {
  protected:
    explicit LuckSceneTest(int height = 960) : MenuSceneTest(height) {}

    LuckScene* open() {
        scene = enter<LuckScene>(LUCK_SCENE);
        EXPECT_TRUE(scene);
        return scene;
    }
    Node* panel() { return scene->jsonLayout.get(); }
    /// A touch that begins (and ends) on the node: this scene acts when it begins.
    void press(const Node& node) { tapNode(node); }
    void pressWidget(const std::string& name) { tapWidget(panel(), name); }
    widgets::Button& startButton() {
        return *UILayerExtend::getChildAs<widgets::Button>(panel(), "btn_start");
    }
    // Props are keyed by their number as text, and a prop never won has no entry, which counts as
    // 0.
    double owned(int prop) {
        auto it = Player->props().find(std::to_string(prop));
        return it == Player->props().end() ? 0 : it->second.count;
    }
    /// Runs frames until the wheel has landed (at most 10 s).
    void waitForLanding() {
        // Both conditions are needed: spin_action is cleared at the stop, but the wheel is still
        // landing after that. Running out of frames is not reported here, so the caller's own
        // checks have to catch it.
        for (int i = 0; i < 600 && (scene->spin_action || scene->wheel->isLanding()); ++i)
            app.step();
    }
    /// The prop whose icon is nearest the pointer, as drawn.
    int propUnderPointer() {
        Vec2 tip = centre(*UILayerExtend::getChild(panel(), "img_pointer"));
        int best = 0;
        float bestDistance = 1e9f;
        for (size_t i = 0; i < scene->icons.size(); ++i) {
            float d = centre(*scene->icons[i]).distance(tip);
            if (d < bestDistance) {
                bestDistance = d;
                // Icons are stored in prop order from index 0, so index 3 is prop 4.
                best = int(i) + 1;
            }
        }
        return best;
    }
    /// The icon under the pointer is the prize of every segment, and a real spin lands on its prize.
    void checkPrizeUnderPointer() {
        open();
        // Segment k is the wheel turned by 30 times k degrees, and its prize is entry k - 1.
        // Segment 12 is a full turn, which is why the unturned wheel below gives the same prop 10.
        for (int k = 1; k <= 12; ++k) {
            scene->img_luck->setRotation(float(30 * k));
            EXPECT_EQ(propUnderPointer(), LuckScene::PRIZES[size_t(k - 1)]) << "segment " << k;
        }
        scene->img_luck->setRotation(0);
        EXPECT_EQ(propUnderPointer(), 10) << "the unturned wheel";

        pressWidget("btn_start");
        // 42 frames are seven steps, so the touch stops the wheel at 210 degrees, in segment 7.
        app.step(42);
        press(*scene->img_luck);
        waitForLanding();
        int prize = propUnderPointer();
        // Going through all twelve props also catches a second prize, or one credited to the wrong
        // prop.
        for (int id = 1; id <= 12; ++id)
            EXPECT_EQ(owned(id), id == prize ? 1 : 0) << "prop " << id;
    }
    /// The wheel's angle as drawn, in degrees clockwise.
    double drawnAngle() { return scene->img_luck->getRotation() + scene->wheel->offset(); }

    // Not owned, and replaced by each open(). It must not be used once the scene has been left.
    LuckScene* scene = nullptr;
};

class LuckSceneTallTest : public LuckSceneTest {
  protected:
    // The taller screen gets its own run of the prize check, since that check measures drawn
    // positions.
    LuckSceneTallTest() : LuckSceneTest(1136) {}
};

TEST_F(LuckSceneTest, UntouchedSpinsTurnHalfATurnAndGiveTheOppositeProp) {
    engine::setTargetPlatformOverride(engine::Platform::IOS); // where native commands reach the shell
    open();
    EXPECT_EQ(store_->commands,
              (std::vector<std::pair<std::string, std::string>>{{"JNI_TRACKERSCREEN", "LuckScene"}}));
    EXPECT_EQ(textOf(panel(), "label_coin"), "10000");
    EXPECT_FALSE(scene->img_luck->isTouchEnabled()) << "idle: the wheel takes no touch";
    pressWidget("btn_start");
    EXPECT_EQ(Player->coin(), 9500);
    EXPECT_EQ(store->getStringForKey("PLAY_COIN"), "9500");
    EXPECT_EQ(textOf(panel(), "label_coin"), "9500");
    EXPECT_EQ(startButton().getNormalImageName(), "main_btn_27.png");
    EXPECT_EQ(startButton().getInspectFrame(), "main_btn_27.png") << "shown as spinning, not as pressed";
    EXPECT_FALSE(startButton().isTouchEnabled());
    EXPECT_TRUE(scene->img_luck->isTouchEnabled());
    EXPECT_EQ(sound->effects, std::vector<std::string>{"res/sound/zhuan.mp3"});

    // Thirty steps of six frames end at frame 180, so the checks at 179 and 181 leave one frame on
    // either side.
    app.step(179);
    EXPECT_TRUE(scene->spin_action) << "still turning just before 3 s";
    app.step(2);
    EXPECT_FALSE(scene->spin_action) << "stops by itself after 30 steps";
    // 30 steps of 30 degrees are 900, which is two full turns and 180: segment 6, prop 4.
    EXPECT_EQ(scene->img_luck->getRotation(), 180);
    EXPECT_EQ(owned(4), 1);
    EXPECT_EQ(store->getStringForKey("PLAY_PROP"), "4,1");
    EXPECT_EQ(startButton().getNormalImageName(), "main_btn_26.png");
    EXPECT_EQ(startButton().getInspectFrame(), "main_btn_26.png");
    EXPECT_TRUE(startButton().isTouchEnabled());
    EXPECT_FALSE(scene->img_luck->isTouchEnabled());
    EXPECT_EQ(textOf(panel(), "label_coin"), "9500") << "a prize does not touch the coins";

    waitForLanding();
    pressWidget("btn_start");
    app.step(181);
    // The second spin starts from 180, and 180 + 900 = 1080 is three full turns. The stop is
    // stored as 360 and not 0, and that is segment 12, prop 10.
    EXPECT_EQ(scene->img_luck->getRotation(), 360);
    EXPECT_EQ(owned(10), 1);
    EXPECT_EQ(owned(4), 1) << "each prize credited once";
    EXPECT_EQ(Player->coin(), 9000);
}

TEST_F(LuckSceneTest, ATouchOnTheWheelStopsItWhereItIs) {
    struct Case {
        int frames; // after the start
        double rotation;
        int prize;
    } cases[] = {
        {0, 0, 10}, // before the first step: segment 12
        {6, 30, 9}, // after exactly one step
        {66, 330, 11},
    };
    // Each round needs an untouched player: the old one is dropped and the store refilled before
    // open(), so that the new profile reads 10000 coins and no props.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        play::resetInstance();
        store->setStringForKey("PLAY_COIN", "10000");
        store->setStringForKey("PLAY_PROP", "");
        open();
        pressWidget("btn_start");
        app.step(c.frames);
        press(*scene->img_luck);
        EXPECT_FALSE(scene->spin_action);
        EXPECT_EQ(scene->img_luck->getRotation(), c.rotation);
        EXPECT_EQ(owned(c.prize), 1);
        // Sixty frames would be ten more steps if the touch had left the spin running.
        app.step(60);
        EXPECT_EQ(scene->img_luck->getRotation(), c.rotation) << "the stop holds";
        EXPECT_EQ(Player->coin(), 9500);
    }
}

TEST_F(LuckSceneTest, TooFewCoinsShowTheMessageAndChangeNothing) {
    // One coin below the price of 500; the second half of the test tries the price itself.
    store->setStringForKey("PLAY_COIN", "499");
    open();
    size_t before = scene->getChildren().size();
    pressWidget("btn_start");
    EXPECT_FALSE(scene->spin_action);
    EXPECT_EQ(Player->coin(), 499);
    ASSERT_EQ(scene->getChildren().size(), before + 1);
    EXPECT_EQ(scene->getChildren().back()->getInspectFrame(), "res/images/language/jp/la_font_02.png");
    EXPECT_TRUE(sound->effects.empty());
    // The message lasts 42 frames, so 60 outlast it.
    app.step(60);
    EXPECT_EQ(scene->getChildren().size(), before) << "the message goes by itself";

    Player->setcoin(500);
    pressWidget("btn_start");
    EXPECT_TRUE(scene->spin_action) << "exactly the price spins";
    EXPECT_EQ(Player->coin(), 0);
}

TEST_F(LuckSceneTest, LeavingDuringASpinKeepsTheCoinsSpentAndGivesNothing) {
    open();
    pressWidget("btn_start");
    // Ten frames before the wheel would stop by itself. The 20 frames after leaving pass that
    // moment, so a spin that outlived its scene would show up as a credited prop.
    app.step(170);
    pressWidget("btn_back");
    app.step(20);
    EXPECT_EQ(runningScene(), "PropScene");
    EXPECT_EQ(Player->coin(), 9500);
    EXPECT_TRUE(Player->props().empty());
}

TEST_F(LuckSceneTest, TheWheelTurnsSteadilyAndSlowsDownOntoTheStop) {
    open();
    pressWidget("btn_start");
    double last = drawnAngle();
    double fastest = 0;
    for (int f = 0; f < 180; ++f) {
        app.step();
        double delta = drawnAngle() - last;
        // The angle starts over after a full turn: a move from 358 to 3 reads as -355, and adding
        // 360 gives the true 5.
        if (delta < -180) delta += 360;
        fastest = std::max(fastest, delta);
        last = drawnAngle();
    }
    // A step of 30 degrees spread over six frames averages 5 a frame, so the limit leaves room for
    // uneven frames but none for a jump.
    EXPECT_LE(fastest, 10.5) << "no 30-degree jumps: steps show as a steady turn";
    // Frame 181, the first one past the stop, where the coast has begun.
    app.step();
    ASSERT_FALSE(scene->spin_action);
    ASSERT_TRUE(scene->wheel->isLanding());
    double previous = 1e9, coasted = 0;
    last = drawnAngle();
    int frames = 0;
    while (scene->wheel->isLanding() && frames < 600) {
        app.step();
        ++frames;
        // fmod keeps the sign of its first argument, so 720 is added to make it positive. A tiny
        // step back of 0.5 then comes out as 359.5, which the next line turns into -0.5 again.
        double delta = std::fmod(drawnAngle() - last + 720, 360);
        if (delta > 300) delta -= 360; // the landing frame snaps to the same angle
        EXPECT_LE(delta, previous + 1e-3) << "frame " << frames << ": it only slows down";
        EXPECT_GE(delta, -1e-3);
        previous = delta;
        coasted += delta;
        last = drawnAngle();
    }
    EXPECT_GT(frames, 60) << "a coast the eye can follow";
    // The coast runs about one full turn beyond the stop, give or take one 30-degree segment.
    EXPECT_NEAR(coasted, 360, 31);
    // With no offset left, the drawn angle equals the stored one, so the picture rests on the
    // prize already credited.
    EXPECT_EQ(scene->wheel->offset(), 0);
    EXPECT_EQ(scene->img_luck->getRotation(), 180);
}

TEST_F(LuckSceneTest, ASpinStartedDuringTheCoastStillLandsOnItsPrize) {
    open();
    pressWidget("btn_start");
    // The spin stops at frame 180, so about 20 frames of the coast have run.
    app.step(200);
    ASSERT_TRUE(scene->wheel->isLanding());
    pressWidget("btn_start"); // the button is back as soon as the spin stopped
    ASSERT_TRUE(scene->spin_action);
    // Two more steps from 180 give 240 degrees: segment 8, prop 2.
    app.step(12);
    press(*scene->img_luck);
    EXPECT_EQ(scene->img_luck->getRotation(), 240);
    waitForLanding();
    // Checks the picture and not just the record: an offset left over from the interrupted coast
    // would put another icon here.
    EXPECT_EQ(propUnderPointer(), 2);
    EXPECT_EQ(owned(2), 1);
    EXPECT_EQ(owned(4), 1);
}

TEST_F(LuckSceneTest, PrizeIsTheIconUnderThePointer) {
    checkPrizeUnderPointer();
}
TEST_F(LuckSceneTallTest, PrizeIsTheIconUnderThePointer) {
    checkPrizeUnderPointer();
}

TEST_F(LuckSceneTest, CoinPacksFollowTheStoresAnswer) {
    open();
    struct Case {
        int button, result;
        double added;
    } cases[] = {
        {1, 1, 1500}, {2, 2, 5000}, {3, 3, 10000}, {1, 3, 10000}, // the answer decides, not the button
        {2, 0, 0},    {3, -1, 0},   {1, 4, 0},
    };
    // Answers 1, 2 and 3 give 1500, 5000 and 10000 coins, and other answers give none. Pressing
    // pack 1 and answering 3 therefore adds 10000.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " -> " << c.result);
        double before = Player->coin();
        pressWidget("btn_buy" + std::to_string(c.button));
        // One request in each round also shows that an answer takes its request off the waiting
        // list.
        ASSERT_EQ(store_->requests.size(), 1u);
        EXPECT_EQ(store_->requests[0].pack, c.button);
        EXPECT_EQ(store_->requests[0].amount, 88);
        EXPECT_EQ(Player->coin(), before) << "nothing before the store answers";
        store_->answer(c.result);
        EXPECT_EQ(Player->coin(), before + c.added);
        EXPECT_EQ(textOf(panel(), "label_coin"), std::to_string(int(before + c.added)));
    }
    // The saved total has to keep up with the player's: 10000 + 1500 + 5000 + 10000 + 10000 =
    // 36500.
    EXPECT_EQ(store->getStringForKey("PLAY_COIN"), std::to_string(int(Player->coin())));
}

TEST_F(LuckSceneTest, ABuildWithoutAStoreSaysSoInAScrollingMessage) {
    for (const char* lang : {"jp", "en"}) {
        SCOPED_TRACE(lang);
        open();
        // Set after the scene was opened, so the message has to choose its language when it is
        // shown.
        Player->setlanguage(lang);
        const double before = Player->coin();
        pressWidget("btn_buy1");
        store_->answer(native::Cashier::PAY_UNAVAILABLE);
        auto shown = ScrollScreenMsg::holders();
        ASSERT_EQ(shown.size(), 1u);
        std::string text;
        // The text sits in a label among the layout's children; other kinds of node are passed
        // over.
        for (auto& c : shown[0]->uilayout->getChildren())
            if (auto l = std::dynamic_pointer_cast<LabelElement>(c)) text = l->_text.value_or("");
        EXPECT_EQ(text, std::string(lang) == "jp" ? "このビルドではストアをご利用いただけません"
                                                  : "The store is not available in this build");
        EXPECT_EQ(Player->coin(), before);
    }
    // A store that refuses (0) says nothing: the store itself has spoken to the player.
    open();
    pressWidget("btn_buy1");
    store_->answer(0);
    EXPECT_TRUE(ScrollScreenMsg::holders().empty());
}

TEST_F(LuckSceneTest, TheWaitingLayerStandsFromThePurchaseUntilTheStoreAnswers) {
    open();
    // A purchase, a refusal and a missing store must each take the layer down, or the player would
    // stay locked out until the time-out.
    for (int result : {2, 0, native::Cashier::PAY_UNAVAILABLE}) {
        SCOPED_TRACE(result);
        pressWidget("btn_buy2");
        app.step(30);
        ASSERT_TRUE(MUILoading::current()) << "the player sees that the store is being asked";
        pressWidget("btn_buy3");
        pressWidget("btn_back");
        app.step(2);
        EXPECT_EQ(store_->requests.size(), 1u) << "no second purchase while one waits";
        EXPECT_EQ(runningScene(), "LuckScene") << "the layer takes every touch";
        store_->answer(result);
        EXPECT_FALSE(MUILoading::current());
    }
}

TEST_F(LuckSceneTest, CoinsBoughtArriveAfterThePlayerLeft) {
    open();
    pressWidget("btn_buy2");
    // The store takes longer than the payment's time-out: the layer goes and the player may leave.
    app.step(int(MUILoading::PAYMENT_TIMEOUT * 60) + 2);
    ASSERT_FALSE(MUILoading::current());
    pressWidget("btn_back");
    app.step(2);
    ASSERT_EQ(runningScene(), "PropScene");
    // The scene that asked is gone by now, so the pack has to reach the player without it: 10000 +
    // 5000 = 15000.
    store_->answer(2);
    EXPECT_EQ(Player->coin(), 15000);
    EXPECT_EQ(store->getStringForKey("PLAY_COIN"), "15000");
    auto* props = dynamic_cast<PropScene*>(display::getRunningScene());
    ASSERT_TRUE(props);
    EXPECT_EQ(textOf(props->jsonLayout.get(), "label_coin"), "15000") << "the selection shows them at once";
}

} // namespace
