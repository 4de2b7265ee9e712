// Whole games of the play scene driven by touches: catching and flicking balls into the whirlpool,
// playing to the result, and giving up from the pause view.
#include "src/ui/scene/main/mainScene.h"

#include "engine/widgets/Text.h"
#include "game/ui/scene/main/PlayFixture.h"
#include "src/framework/display.h"
#include "src/framework/functions.h"
#include "src/ui/scene/SceneNames.h"
#include "src/ui/view/pauseView.h"
#include "src/ui/view/resultView.h"

#include <cmath>

using namespace engine;
using testing_support::PlayTest;

namespace {

class PlayGame : public PlayTest {
  protected:
    /// Enters the play scene the way the prop selection does and returns it.
    mainScene& enter() {
        display::enterScene(scenes::MAIN_SCENE, Value::array({"", ""}));
        app.step(1);
        auto* running = dynamic_cast<mainScene*>(display::getRunningScene());
        EXPECT_TRUE(running);
        // Kept here so the scene outlives a switch away from it.
        scene = std::static_pointer_cast<mainScene>(running->shared_from_this());
        return *scene;
    }

    /// Waits for a ball rising low in the field, catches it with a touch just ahead of it and
    /// flicks it towards the whirlpool. The ball flicked, or null when none was caught.
    ballControlPtr catchAndFlick(mainScene& s) {
        for (int frame = 0; frame < 120; ++frame) {
            for (auto& weak : s.ballControls) {
                auto ball = weak.lock();
                if (!ball || ball->getPositionY() < 150 || ball->getPositionY() > 300) continue;
                if (ball->getVelocity().y <= 0) continue;
                const Vec2 touch(ball->getPositionX(), ball->getPositionY() + 60);
                app.touchDown(touch.x, touch.y);
                app.step(1);
                if (s.select_ball.lock() != ball) {
                    app.touchUp(touch.x, touch.y);
                    continue;
                }
                const Vec2 to = s.whirlpools[0]->getPosition() - ball->getPosition();
                // Up at 700 units per second (a swipe of 100), sideways in the same proportion.
                const float up = 100;
                const float side = 700 * to.x / to.y / mainScene::FLICK_X;
                app.touchUp(touch.x + side, touch.y + up);
                return ball;
            }
            app.step(1);
        }
        return nullptr;
    }
};

} // namespace

TEST_F(PlayGame, FlickedBallsScoreAndTheGameEndsWithTheResult) {
    mainScene& s = enter();
    EXPECT_EQ(display::getRunningScene()->getName(), "mainScene");
    const int coinsBefore = Player->coin();
    int flicked = 0;
    for (int i = 0; i < 6; ++i) {
        // The flicked ball itself must be swallowed: balls of the middle cannons also fly through
        // the whirlpool untouched, so the coin count alone proves nothing.
        ballControlPtr ball = catchAndFlick(s);
        if (!ball) continue;
        ++flicked;
        app.stepSeconds(1.5);
        EXPECT_TRUE(ball->isCleared()) << "flick " << i << " missed the whirlpool";
    }
    EXPECT_GE(flicked, 4);
    EXPECT_GT(s.state.socre, 0);
    EXPECT_EQ(s.text_score->getString(), numberToText(std::round(s.state.socre)));

    // Play the clock out: the result shows what the game earned, and the coins are the player's.
    app.stepSeconds(61);
    ASSERT_TRUE(s.resultWindow);
    EXPECT_EQ(s.text_time->getString(), "0");
    EXPECT_LE(s.resultWindow->score, s.state.socre);
    EXPECT_EQ(Player->coin(), coinsBefore + s.resultWindow->coin);
    auto shown = std::dynamic_pointer_cast<widgets::Text>(
        s.resultWindow->basepanel->findDescendantByName("label_score"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->getString(), numberToText(s.resultWindow->score));
    // The field keeps going under the result, but fires nothing more.
    const size_t live = s.ballControls.size();
    app.stepSeconds(2);
    EXPECT_LE(s.ballControls.size(), live);
}

TEST_F(PlayGame, GivingUpFromThePauseCreditsNothing) {
    mainScene& s = enter();
    const int coinsBefore = Player->coin();
    s.state.coin = 5;
    s.state.socre = 900;
    app.stepSeconds(2);
    auto pause = s.jsonLayout->getWidgetByName("btn_Pause");
    Vec2 p = pause->convertToWorldSpaceAR(Vec2());
    app.tap(p.x, p.y);
    app.stepSeconds(0.5);
    ASSERT_TRUE(s.pauseWindow);
    auto retire = s.pauseWindow->basepanel->findDescendantByName("btn_retire");
    ASSERT_TRUE(retire);
    Vec2 r = retire->convertToWorldSpaceAR(Vec2());
    app.tap(r.x, r.y);
    app.step(2);
    EXPECT_FALSE(s.resultWindow);
    EXPECT_EQ(Player->coin(), coinsBefore);
    EXPECT_EQ(store->getStringForKey("MAX_SCORE"), "");
    if (display::isSceneRegistered(scenes::PROP_SCENE)) {
        EXPECT_NE(display::getRunningScene(), &s);
        EXPECT_EQ(sound->music.back().path, "res/sound/background.mp3");
    }
}
