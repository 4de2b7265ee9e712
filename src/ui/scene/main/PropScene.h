// The prop selection before every game: best score, coins, energy with its refill countdown, and the
// twelve props of which up to two go along into the game.
#pragma once

#include "engine/core/Action.h"
#include "engine/widgets/ImageView.h"
#include "engine/widgets/Text.h"
#include "src/framework/api/NoticeCenter.h"
#include "src/framework/nodes/SceneExtend.h"
#include "src/ui/control/propControl.h"
#include "src/ui/scene/SceneNames.h"
#include "src/ui/view/buyPowerView.h"

#include <memory>
#include <vector>

/// The scene entered from the title, the result view, the pause view and the lucky draw.
class PropScene : public PhysicsSceneExtend, public IEventListener {
  public:
    /// The coins changed (COMMAND_PLAYER_COIN_UPDATE): the coin label follows.
    void handlerEvent(const EventId& event, const Value& arg) override;
    /// Registered name of the play scene it starts.
    static constexpr const char* MAIN_SCENE = scenes::MAIN_SCENE;
    /// Registered name of the lucky draw.
    static constexpr const char* LUCK_SCENE = scenes::LUCK_SCENE;
    /// Registered name of the title.
    static constexpr const char* BEGIN_SCENE = scenes::BEGIN_SCENE;

    /// Builds the panel, the tiles, the slots and the energy display, and starts the countdown.
    static std::shared_ptr<PropScene> create();
    /// The bare scene; create() builds its content.
    PropScene();

    /// Shows a full energy image for each unit held and an empty one above.
    void updatePower();
    /// Credits the energy regained since the refill time and shows the time to the next unit,
    /// ticking every second while the energy is below its maximum.
    void updateLastTime();
    /// Says so on the console.
    void onExit() override;

    /// Picks the tile's prop into the first free slot (a prop at most once, while the tile has any).
    void pick(propControl& tile);
    /// Returns the slot's prop to its tile.
    void unpick(propControl& slot);
    /// Spends one unit of energy and one of each picked prop and starts the game; without energy
    /// it spends nothing and a scrolling message says when the next unit comes.
    void play();
    /// Seconds from `now` until the next unit of energy, as the countdown shows it (at least 1).
    double nextUnitIn(double now) const;

    /// The panel "Prop_Panel".
    engine::widgets::WidgetPtr jsonLayout;
    /// The twelve tiles, props 1 to 12.
    std::vector<propControlPtr> shopControls;
    /// The two slots of the picked props.
    std::vector<propControlPtr> propControls;
    /// One image per unit of energy.
    std::vector<engine::widgets::ImageViewPtr> powerControls;
    /// The countdown label.
    engine::widgets::TextPtr label_powertime;
    /// The repeating countdown while one runs, else null.
    engine::Action* power_action = nullptr;
    /// The buy-energy view, kept for the scene's whole life and shown as often as asked.
    std::shared_ptr<buyPowerView> buyView;

  private:
    void build();
    /// One step of the countdown.
    void tickPower();
    void stopCountdown();
    void showCoins();
    /// The energy was bought: full images, no countdown, new coins.
    void onBought();

    engine::widgets::TextPtr label_coin_;
    /// The time to the next unit the countdown shows now; 0 while none runs.
    double shownRemaining_ = 0;
    /// Set once the game is being started, so a second press in the same frame spends nothing.
    bool starting_ = false;
};
