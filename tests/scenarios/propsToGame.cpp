// Whole flows through the prop selection: a prop won on the wheel goes into a game, and the energy
// spent on a game counts down on the way back.
#include "game/ui/scene/main/PropSceneFixture.h"
#include "src/ui/scene/luck/LuckScene.h"
#include "src/ui/scene/main/PropScene.h"

using namespace engine;
using testing_support::MenuSceneTest;

namespace {

class PropsToGame : public MenuSceneTest {
  protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        standInForPlayScene();
    }
    PropScene* propScene() { return dynamic_cast<PropScene*>(display::getRunningScene()); }
    LuckScene* luckScene() { return dynamic_cast<LuckScene*>(display::getRunningScene()); }
};

TEST_F(PropsToGame, APropWonOnTheWheelGoesIntoTheNextGame) {
    auto* props = enter<PropScene>(PROP_SCENE);
    ASSERT_TRUE(props);
    EXPECT_EQ(props->shopControls[3]->text->getString(), "0") << "a new player owns no props";
    tapWidget(props->jsonLayout.get(), "btn_getitem");
    app.step();
    ASSERT_TRUE(luckScene());
    tapWidget(luckScene()->jsonLayout.get(), "btn_start");
    app.step(200); // an untouched spin from the unturned wheel gives prop 4
    tapWidget(luckScene()->jsonLayout.get(), "btn_back");
    app.step();

    props = propScene();
    ASSERT_TRUE(props);
    EXPECT_EQ(textOf(props->jsonLayout.get(), "label_coin"), "9500");
    EXPECT_EQ(props->shopControls[3]->text->getString(), "1");
    tapNode(*props->shopControls[3]);
    tapWidget(props->jsonLayout.get(), "btn_play");
    app.step();
    EXPECT_EQ(runningScene(), "mainScene");
    EXPECT_EQ(gameArgs, (std::vector<Value>{"4", ""}));
    EXPECT_EQ(store->getStringForKey("PLAY_PROP"), "4,0");

    // After the game, back at the selection: the used prop is gone.
    display::enterScene(PROP_SCENE);
    app.step();
    EXPECT_EQ(propScene()->shopControls[3]->text->getString(), "0");
    tapNode(*propScene()->shopControls[3]);
    EXPECT_TRUE(propScene()->propControls[0]->sid.empty());
}

TEST_F(PropsToGame, TheRefillClockStartsWhenAGameIsStartedAtFullEnergy) {
    auto* props = enter<PropScene>(PROP_SCENE);
    EXPECT_EQ(textOf(props->jsonLayout.get(), "label_powertime"), "LAST 0m0s");
    native::Clock::getInstance().advance(1000); // time at full energy earns nothing
    tapWidget(props->jsonLayout.get(), "btn_play");
    app.step();
    native::Clock::getInstance().advance(20); // a short game
    display::enterScene(PROP_SCENE);
    app.step();
    EXPECT_EQ(textOf(propScene()->jsonLayout.get(), "label_powertime"), "LAST 4m40s");
    EXPECT_EQ(Player->power(), 4);

    // Energy runs out game by game; then START does nothing, and the "+" button offers the refill.
    for (int i = 0; i < 4; ++i) {
        tapWidget(propScene()->jsonLayout.get(), "btn_play");
        app.step();
        display::enterScene(PROP_SCENE);
        app.step();
    }
    EXPECT_EQ(Player->power(), 0);
    tapWidget(propScene()->jsonLayout.get(), "btn_play");
    app.step(POP_FRAMES);
    EXPECT_EQ(runningScene(), "PropScene") << "no energy, no game";
    EXPECT_FALSE(propScene()->buyView->basepanel) << "and no refill view either";
    tapWidget(propScene()->jsonLayout.get(), "btn_addPower");
    app.step(POP_FRAMES);
    auto view = propScene()->buyView;
    ASSERT_TRUE(view->basepanel && view->basepanel->getParent());
    tapWidget(view->basepanel.get(), "btn_ok");
    app.step(10);
    EXPECT_EQ(Player->power(), 5);
    EXPECT_EQ(Player->coin(), 9000);
    EXPECT_EQ(textOf(propScene()->jsonLayout.get(), "label_powertime"), "LAST 0m0s");
}

} // namespace
