// The lucky draw: a wheel of the twelve props that turns for coins and gives the prop it stops on,
// and the store's three coin packs.
#pragma once

#include "engine/core/Action.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageView.h"
#include "engine/widgets/Text.h"
#include "src/framework/api/NoticeCenter.h"
#include "src/framework/nodes/DynamicImage.h"
#include "src/framework/nodes/SceneExtend.h"
#include "src/ui/scene/SceneNames.h"
#include "src/ui/scene/luck/LuckWheel.h"

#include <array>
#include <memory>
#include <vector>

/// Entered from the prop selection; its buttons act when a touch begins.
class LuckScene : public PhysicsSceneExtend, public IEventListener {
  public:
    /// The coins changed (COMMAND_PLAYER_COIN_UPDATE): the coin label follows.
    void handlerEvent(const EventId& event, const Value& arg) override;
    /// Coins per spin.
    static constexpr double NEED_COIN = 500;
    /// Degrees of one segment and of one step.
    static constexpr int SEGMENT = 30;
    /// Steps a spin makes when nobody stops it (3 s).
    static constexpr int MAX_STEPS = 30;
    /// Seconds between steps.
    static constexpr float STEP_TIME = 0.1f;
    /// The prop won by the segment the wheel stops on (segment k = rotation / 30, 0 counting as 12).
    static constexpr std::array<int, 12> PRIZES{9, 8, 7, 6, 5, 4, 3, 2, 1, 12, 11, 10};
    /// Coins of the store's packs 1 to 3.
    static constexpr std::array<double, 3> PACK_COINS{1500, 5000, 10000};
    /// Registered name of the prop selection.
    static constexpr const char* PROP_SCENE = scenes::PROP_SCENE;

    /// Builds the panel with the wheel and its icons and wires the buttons.
    static std::shared_ptr<LuckScene> create();
    /// The bare scene; create() builds its content.
    LuckScene();

    /// Takes the coins and sets the wheel turning; with too few coins shows the picture message.
    void startSpin();
    /// Stops a running spin where it is and adds the prize; nothing when no spin runs.
    void stopSpin();
    /// Asks the native store for a coin pack (1 to 3); the coins come with the store's answer.
    void buy(int pack);
    /// The prop of the segment a rotation stands on.
    static int prizeAt(double rotation);
    /// Says so on the console.
    void onExit() override;

    /// The panel "luckPanel".
    engine::widgets::WidgetPtr jsonLayout;
    /// The wheel; its rotation is the segment rotation the draw reads.
    engine::widgets::ImageViewPtr img_luck;
    /// The icons of props 1 to 12 on the wheel.
    std::vector<std::shared_ptr<DynamicImage>> icons;
    /// The repeating step while a spin runs, else null.
    engine::Action* spin_action = nullptr;
    /// Steps of the running spin.
    int steps = 0;
    /// The smooth motion shown over the steps.
    std::unique_ptr<LuckWheel> wheel;

  private:
    void build();
    void step();
    void showCoins();
    /// The prize of the last stop shows itself once the wheel has landed.
    void showPrize();

    engine::widgets::ButtonPtr btn_start_;
    engine::widgets::TextPtr label_coin_;
    int lastPrize_ = 0;
};
