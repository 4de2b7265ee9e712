// The play scene's props: the two buttons and their countdown, every effect with its slots and
// its end, and how props meet fever times and special balls.
#include "src/ui/scene/main/mainScene.h"

#include "QuietPlayFixture.h"
#include "src/app/data/play.h"

#include <algorithm>
#include <functional>

using namespace engine;

namespace {
class PropsTest : public testing_support::QuietPlayTest {
  protected:
    /// Taps the middle of a prop button (1 or 2).
    void tapButton(int n) {
        Vec2 p = button(n).item->convertToWorldSpaceAR(Vec2());
        app.tap(p.x, p.y);
    }
    mainScene::PropItem& button(int n) { return scene->propItems[size_t(n - 1)]; }
    std::vector<int> types() const {
        std::vector<int> t;
        for (auto& weak : scene->ballControls)
            t.push_back(weak.lock()->balltype);
        return t;
    }
};
} // namespace

// The faster-shooting button: grey with 10, then 9 down to 1, empty on the tenth second; balls
// leave every 0.4 second meanwhile and every 0.6 second afterwards.
TEST_F(PropsTest, ATimedButtonCountsDownWhileItsEffectRuns) {
    mainScene& s = quiet("9");
    mainScene::PropItem& b = button(1);
    ASSERT_TRUE(b.prop);
    EXPECT_EQ(b.prop->getParent(), b.item.get());
    EXPECT_EQ(b.prop->path, "res/images/icon/prop_9.png");
    EXPECT_EQ(b.prop->getPosition(), Vec2(40, 40));
    EXPECT_FLOAT_EQ(b.prop->getScale(), 0.8f);
    EXPECT_TRUE(b.item->isTouchEnabled());
    EXPECT_FALSE(s.prop_item2->isTouchEnabled());

    // A touch on the ready button makes no finger.
    Vec2 at = b.item->convertToWorldSpaceAR(Vec2());
    app.touchDown(at.x, at.y);
    EXPECT_FALSE(s.figer);
    app.touchUp(at.x, at.y);
    EXPECT_TRUE(s.state.useQuickShoot);
    EXPECT_DOUBLE_EQ(s.state.frietime, 0.4);
    EXPECT_EQ(s.state.skillTimes[5], mainScene::PORP_TIME);
    EXPECT_FALSE(b.item->isTouchEnabled());
    EXPECT_EQ(effectCount("res/sound/item.mp3"), 1);
    const Size size = b.item->getContentSize();
    ASSERT_TRUE(b.greenlaytou && b.labelNum);
    EXPECT_EQ(b.greenlaytou->getParent(), b.item.get());
    EXPECT_EQ(b.greenlaytou->getContentSize(), size);
    EXPECT_EQ(b.greenlaytou->getPosition(), Vec2(0, 0));
    EXPECT_EQ(b.greenlaytou->getLocalZOrder(), 1);
    EXPECT_EQ(b.labelNum->getLocalZOrder(), 2);
    EXPECT_EQ(b.labelNum->getString(), "10");
    EXPECT_EQ(b.labelNum->getPosition(), Vec2(size.width / 2, size.height / 2));

    // A used-up button lets the touch through to the field.
    app.touchDown(at.x, at.y);
    EXPECT_TRUE(s.figer);
    app.touchUp(at.x, at.y);
    EXPECT_EQ(effectCount("res/sound/item.mp3"), 1);

    EXPECT_EQ(shotsIn(51), 2u) << "one ball every 0.4 second";
    holdFire();
    for (int left = 9; left >= 1; --left) {
        SCOPED_TRACE(left);
        seconds(1);
        EXPECT_EQ(b.labelNum->getString(), std::to_string(left));
        EXPECT_NEAR(b.greenlaytou->getContentSize().height, size.height * left / 10, 1e-3);
        EXPECT_EQ(b.greenlaytou->getContentSize().width, size.width);
    }
    seconds(1);
    EXPECT_FALSE(b.greenlaytou || b.labelNum || b.prop);
    EXPECT_TRUE(b.item->getChildren().empty());
    EXPECT_FALSE(s.state.useQuickShoot);
    EXPECT_DOUBLE_EQ(s.state.frietime, 0.6);
    EXPECT_FALSE(b.item->isTouchEnabled());
    EXPECT_EQ(shotsIn(75), 2u) << "one ball every 0.6 second again";
    EXPECT_TRUE(app.warnings().empty()) << app.warnings().front();
}

// Every effect id: what it switches on, which slots it starts, and that its slots' end undoes it.
TEST_F(PropsTest, EachEffectStartsItsSlotsAndEndsWithThem) {
    mainScene& s = quiet(std::nullopt);
    s.state.time = 1000; // a clock that outlasts every case
    const float h = UI_VSIZE.h;
    struct Case {
        int id;
        std::vector<int> slots;
        std::function<bool()> applied;
    };
    const Case cases[] = {
        {1, {1}, [&] { return bool(s.whirlpools[0]->effect); }},
        {2, {2, 3}, [&] { return s.wallControls[0] && s.wallControls[1] && s.wallControls[2]; }},
        {3, {2}, [&] { return s.wallControls[0] && s.wallControls[1] && !s.wallControls[2]; }},
        {4, {3}, [&] { return !s.wallControls[0] && !s.wallControls[1] && s.wallControls[2]; }},
        {5, {4}, [&] { return s.state.scoreTimes == 2 && s.state.useSocreAddTime; }},
        {6, {4}, [&] { return s.state.scoreTimes == 3 && s.state.useSocreAddTime; }},
        {7, {5}, [&] { return s.whirlpools[1] && !s.whirlpools[2]; }},
        {8, {5}, [&] { return s.whirlpools[1] && s.whirlpools[2]; }},
        {0, {}, [] { return true; }},
        {14, {}, [] { return true; }},
        {9, {6}, [&] { return s.state.useQuickShoot && s.state.frietime == 0.4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        s.userProp(c.id);
        EXPECT_TRUE(c.applied());
        holdFire(); // stray special balls would start effects of their own
        for (int slot = 1; slot <= 12; ++slot) {
            const bool set = std::find(c.slots.begin(), c.slots.end(), slot) != c.slots.end();
            EXPECT_EQ(s.state.skillTimes[size_t(slot - 1)], set ? mainScene::PORP_TIME : 0)
                << "slot " << slot;
        }
        seconds(mainScene::PORP_TIME);
        EXPECT_FALSE(s.whirlpools[0]->effect);
        for (auto& wall : s.wallControls)
            EXPECT_FALSE(wall);
        EXPECT_FALSE(s.whirlpools[1] || s.whirlpools[2]);
        EXPECT_EQ(s.state.scoreTimes, 1);
        EXPECT_FALSE(s.state.useQuickShoot);
        EXPECT_EQ(s.state.runFeverTime, 0);
    }
    EXPECT_DOUBLE_EQ(s.state.frietime, 0.6);
    EXPECT_EQ(s.whirlpools[0]->getPosition(), Vec2(320, h - 360)) << "put back by the whirlpools' end";
}

TEST_F(PropsTest, InstantButtonsEmptyAtOnce) {
    mainScene& s = quiet("12", "11");
    s.state.time = 3;
    tapButton(1);
    EXPECT_EQ(s.text_time->getString(), "8");
    EXPECT_EQ(s.state.time, 8);
    EXPECT_FALSE(button(1).prop);
    EXPECT_TRUE(button(1).item->getChildren().empty());
    EXPECT_FALSE(button(1).userTime);
    EXPECT_FALSE(button(1).item->isTouchEnabled());

    for (int type : {3, 7, 8, 12})
        addBall(type, Vec2(100 + 100 * type / 3.0f, 300));
    tapButton(2);
    EXPECT_EQ(types(), (std::vector<int>{4, 8, 8, 12}));
    EXPECT_FALSE(button(2).prop);
    EXPECT_EQ(effectCount("res/sound/item.mp3"), 2);
    for (int slot : s.state.skillTimes)
        EXPECT_EQ(slot, 0);
    seconds(1);
    EXPECT_EQ(s.text_time->getString(), "7");
}

TEST_F(PropsTest, OneColourTurnsEveryBallIntoTheMostCommonType) {
    mainScene& s = quiet(std::nullopt);
    s.userProp(10);
    EXPECT_TRUE(s.ballControls.empty()) << "no balls: nothing changes";
    const std::pair<std::vector<int>, int> cases[] = {
        {{1, 1, 2, 2, 5}, 2},
        {{12, 3, 12, 3, 1}, 12},
        {{6, 16, 6}, 6},
    };
    for (auto& [before, after] : cases) {
        clearField();
        float x = 80;
        for (int type : before)
            addBall(type, Vec2(x += 90, 300));
        s.userProp(10);
        EXPECT_EQ(types(), std::vector<int>(before.size(), after));
        for (auto& weak : s.ballControls)
            EXPECT_EQ(weak.lock()->getInspectFrame(), ballControl::frameName(after));
    }
}

// A timed prop used in fever time stands still with the clock until the fever is over; two
// props at once each keep their own countdown.
TEST_F(PropsTest, PropsUsedInAFeverTimeStartCountingAfterIt) {
    mainScene& s = quiet("9", "5");
    s.addFerverTime();
    tapButton(1);
    tapButton(2);
    EXPECT_DOUBLE_EQ(s.state.frietime, 0.2);
    EXPECT_EQ(s.state.scoreTimes, 8);
    EXPECT_EQ(shotsIn(39), 3u) << "one ball every 0.2 second";
    holdFire();
    seconds(5);
    EXPECT_EQ(button(1).labelNum->getString(), "10");
    EXPECT_EQ(button(2).labelNum->getString(), "10");
    EXPECT_EQ(s.state.skillTimes[3], 10);
    EXPECT_EQ(s.state.skillTimes[5], 10);
    while (s.state.runFeverTime > 0)
        app.step(1);
    EXPECT_DOUBLE_EQ(s.state.frietime, 0.4);
    EXPECT_EQ(s.state.scoreTimes, 4);
    holdFire();
    seconds(1);
    EXPECT_EQ(button(1).labelNum->getString(), "9");
    EXPECT_EQ(button(2).labelNum->getString(), "9");
    seconds(9);
    EXPECT_FALSE(button(1).labelNum || button(2).labelNum);
    EXPECT_EQ(s.state.scoreTimes, 1);
    EXPECT_FALSE(s.state.useQuickShoot);
}

// The effect of a prop used in a fever time outlasts the fever's own black holes and walls, each
// from its slot: black holes (slot 1), the side walls (slot 2), the top wall (slot 3).
TEST_F(PropsTest, AnEffectUsedInAFeverTimeOutlastsTheFeverOnes) {
    struct Case {
        const char* prop;
        std::function<bool(mainScene&)> kept, feverOnlyGone;
    };
    const Case cases[] = {
        {"1", [](mainScene& s) { return bool(s.whirlpools[0]->effect); },
         [](mainScene& s) { return !s.wallControls[0] && !s.wallControls[1] && !s.wallControls[2]; }},
        {"3", [](mainScene& s) { return s.wallControls[0] && s.wallControls[1]; },
         [](mainScene& s) { return !s.wallControls[2] && !s.whirlpools[0]->effect; }},
        {"4", [](mainScene& s) { return bool(s.wallControls[2]); },
         [](mainScene& s) { return !s.wallControls[0] && !s.wallControls[1] && !s.whirlpools[0]->effect; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prop);
        mainScene& s = quiet(c.prop);
        s.addFerverTime();
        holdFire();
        tapButton(1);
        seconds(10);
        EXPECT_EQ(s.state.runFeverTime, 0);
        EXPECT_TRUE(c.feverOnlyGone(s)) << "what only the fever asked for goes with it";
        EXPECT_TRUE(c.kept(s)) << "the prop's own effect stays";
        seconds(9);
        EXPECT_TRUE(c.kept(s));
        seconds(1);
        EXPECT_FALSE(c.kept(s));
    }
}

// A black-hole ball restarts the slot of a black-hole prop: the button empties ten seconds after
// its use, the black holes last until ten seconds after the ball.
TEST_F(PropsTest, ASpecialBallRestartsTheSlotOfARunningProp) {
    mainScene& s = quiet("1");
    tapButton(1);
    EXPECT_TRUE(s.whirlpools[0]->effect);
    seconds(4);
    s.addScore(13);
    EXPECT_EQ(s.state.skillTimes[0], 10);
    EXPECT_EQ(button(1).labelNum->getString(), "6");
    seconds(6);
    EXPECT_FALSE(button(1).labelNum);
    EXPECT_TRUE(s.whirlpools[0]->effect);
    seconds(3);
    EXPECT_TRUE(s.whirlpools[0]->effect);
    seconds(1);
    EXPECT_FALSE(s.whirlpools[0]->effect);
}

// Only the second button set: it works like the first. The play scene never spends props: the
// prop selection did so when the game started.
TEST_F(PropsTest, TheSecondButtonAloneWorksAndNoPropIsSpentHere) {
    Player->addProp("7", 2);
    const double owned = Player->props().at("7").count;
    mainScene& s = quiet(std::nullopt, "7");
    EXPECT_FALSE(s.prop_item1->isTouchEnabled());
    EXPECT_FALSE(button(1).prop);
    ASSERT_TRUE(button(2).prop);
    tapButton(1);
    EXPECT_FALSE(s.whirlpools[1]);
    tapButton(2);
    ASSERT_TRUE(s.whirlpools[1]);
    EXPECT_EQ(button(2).labelNum->getString(), "10");
    seconds(10);
    EXPECT_FALSE(s.whirlpools[1]);
    EXPECT_FALSE(button(2).prop);
    EXPECT_EQ(Player->props().at("7").count, owned);
}

TEST_F(PropsTest, AnUnknownPropIdLeavesItsButtonInert) {
    mainScene& s = quiet("13", "0");
    EXPECT_FALSE(s.prop_item1->isTouchEnabled());
    EXPECT_FALSE(s.prop_item2->isTouchEnabled());
    EXPECT_FALSE(button(1).prop || button(2).prop);
}
