// The play scene: one timed game on a walled, weightless physics field with four swinging cannons,
// a whirlpool, the finger that catches balls, and the hand-over to the pause and result views.
#pragma once

#include "engine/core/Scheduler.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/scene/Layer.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/LoadingBar.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/TextAtlas.h"
#include "src/framework/Value.h"
#include "src/framework/nodes/DynamicImage.h"
#include "src/framework/nodes/SceneExtend.h"
#include "src/ui/control/ballControl.h"
#include "src/ui/control/cannonControl.h"
#include "src/ui/control/fingerControl.h"
#include "src/ui/control/wallControl.h"
#include "src/ui/control/whirlpoolControl.h"
#include "src/ui/scene/main/PlayState.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class pauseView;
class resultView;

/// One wall place: where the wall appears, where it slides to, and its turn in degrees.
struct WallPoint {
    engine::Vec2 movePoint;
    engine::Vec2 point;
    float rotation;
};

/// The clock picture: the panel's image with the flag that says it shows the red picture.
struct ClockPicture {
    /// The panel's "Image_5".
    engine::widgets::ImageViewPtr image;
    /// True while the red (ten seconds or less) picture shows.
    bool isred = false;
};

class mainScene;
using mainScenePtr = std::shared_ptr<mainScene>;

/// The play scene, a physics scene named "mainScene". Build it with create(); it owns every object
/// it places in the panel and the game's numbers (`state`), and its game clock runs on the global
/// scheduler, gated by `state.isPause`.
class mainScene : public PhysicsSceneExtend {
  public:
    /// The scene's constants of the game's rules (PlayState has their meaning).
    static constexpr int COMBO_TIME = PlayState::COMBO_TIME, PORP_TIME = PlayState::PORP_TIME,
                         FEVER_TIME = PlayState::FEVER_TIME, MAX_FEVER = PlayState::MAX_FEVER,
                         GAME_TIME = PlayState::GAME_TIME;
    /// Physics categories of the finger and of the edges (balls and whirlpools: constantCommand.h).
    static constexpr uint32_t FINGER_TYPE = 0x02, EDGE_TYPE = 0x04;
    /// Width of the play field.
    static constexpr float FIELD_WIDTH = 640;
    /// Height of the bottom edge and distance of the top edge below the top of the screen.
    static constexpr float BOTTOM_EDGE = 40, TOP_MARGIN = 180;
    /// Height above the bottom edge (and the cannons' foot) at which a ball leaves its cannon.
    static constexpr float MUZZLE_RISE = 30;
    /// Speed of a fired ball straight up, and its sideways speed per degree of the cannon's lean.
    static constexpr float SHOT_SPEED = 400, SHOT_SIDEWAYS = 5;
    /// The flick multiplies the swipe by these per axis and caps its upward part.
    static constexpr float FLICK_X = 2, FLICK_Y = 7, FLICK_MAX_UP = 1000;

    /// The ball types 1 to 16 (PlayState::BALL_DATAS).
    static constexpr const std::array<BallData, 16>& BALL_DATAS = PlayState::BALL_DATAS;
    /// The three wall places at the current design height: left, right, top.
    static std::array<WallPoint, 3> WALL_POINTS();

    /// Builds the scene for the two prop slots (ids "1" to "12", or empty / none).
    static mainScenePtr create(const std::optional<std::string>& prop1 = std::nullopt,
                               const std::optional<std::string>& prop2 = std::nullopt);
    /// The scene factory of the scene switch: the first two arguments are the prop ids (texts or
    /// numbers; anything else, or a missing argument, is no prop).
    static engine::ScenePtr fromArgs(const std::vector<Value>& args);
    /// Made through create, which finishes the construction once the scene is shared.
    explicit mainScene(std::array<std::optional<int>, 2> propIds);
    ~mainScene() override;

    // --- life cycle ---
    /// Stops the game clock and brings back the background music.
    void onExit() override;
    /// Starts (or restarts) the game clock and makes the 12 effect slots anew, all 0.
    void startTime();
    /// Stops the game clock if it runs.
    void removeTime();
    /// One tick of the game clock (1 second); does nothing while paused or after the end.
    void clockTick();
    /// The pause button: pauses the field and opens the pause view until it says go on.
    void pauseGame();
    /// Goes on after the pause view's "EVENT_CONTINUE".
    void continueGame();
    /// Whether the game has ended (the result view is open); balls swallowed then score on the
    /// display but apply no skill and start no fever time.
    bool isGameOver() const { return resultWindow != nullptr; }

    // --- cannons, shooting and the finger ---
    /// Fires one ball from a randomly drawn cannon.
    void shootBall();
    /// Draws a ball type, 1 to 16, by the chances of BALL_DATAS.
    int getBallType();
    /// Flicks a held ball by the last touch's swipe.
    void ballJump(const ballControlPtr& ball);
    /// A ball ran into the finger: it stops and is held.
    void catchBall(const ballControlPtr& ball);
    /// One tick of the shooting timer (0.1 second).
    void shootTick();

    // --- balls and contacts ---
    /// Takes the ball out of `ballControls`; with remove also out of the panel. None: nothing.
    void clearBall(const ballControlPtr& ball, bool remove);
    /// The contact rules of the field; the answer says whether the pair may collide.
    bool onContactBegin(engine::PhysicsContact& contact);

    // --- walls, extra whirlpools and black holes ---
    /// A new normal whirlpool (image and body), not yet placed.
    whirlpoolControlPtr createBlackNode();
    /// Slides in the walls of group n (2: the sides, 1: the top, else all three) that do not stand.
    void addWall(int n);
    /// Removes the standing walls of group n at once.
    void wallEnd(int n);
    /// Places `count` (1 or 2) extra whirlpools beside the first one.
    void addwhirlpool(int count);
    /// Removes the extra whirlpools and puts the first one back in the middle, 10 units higher.
    void whirlPoolEnd();
    /// Turns one whirlpool into a black hole: the rotating effect and the large body.
    void poolblackhold(const whirlpoolControlPtr& pool);
    /// Turns every whirlpool that is not one yet into a black hole.
    void createBlackhold();
    /// Turns every whirlpool back into a normal one.
    void blackHoldEnd();

    // --- score, combo and fever ---
    /// Scores one swallowed ball of the type: a coin, its points under both multipliers, a fever
    /// point, the combo, and the skill of a special ball.
    void addScore(int balltype);
    /// Shows the points pop-up with the points (rounded) for one second.
    void createScoreFont(double value);
    /// Shows the running combo and refreshes `maxcombo`, `comboTime` and `comboScoreTime`.
    void createCombo();
    /// Adds fever points outside fever time; the 25th starts a fever time.
    void addfever(int value);
    /// Starts a fever time unless one runs: black holes, all walls, faster shooting, double points.
    void addFerverTime();
    /// Ends a fever time (the clock calls it when `runFeverTime` reaches 0), keeping what a running
    /// effect slot still needs.
    void ferverTimeEnd();

    // --- props ---
    /// One prop button: the widget of the panel and what it shows while it serves.
    struct PropItem {
        /// The panel's button ("prop_bg1" or "prop_bg2").
        engine::widgets::WidgetPtr item;
        /// The prop id it serves, or none.
        std::optional<int> sid;
        /// The icon, or null once removed.
        std::shared_ptr<DynamicImage> prop;
        /// Clock seconds left of its countdown; none before use.
        std::optional<int> userTime;
        /// The grey layer shown during the countdown.
        engine::LayerColorPtr greenlaytou;
        /// The number shown during the countdown.
        engine::widgets::TextAtlasPtr labelNum;
    };
    /// Sets a prop button up for its prop id; a button without one stays untouchable and empty.
    void setPropItem(const engine::widgets::WidgetPtr& item, std::optional<int> propId);
    /// Applies prop effect sid (1 to 13; any other does nothing) and starts its effect slots.
    void userProp(int sid);
    /// Ends the effect of slot sid (1 to 12) when its count reaches 0.
    void removeSkill(int sid);
    /// One step of both prop buttons' countdowns (the clock calls it outside fever time).
    void propTime();
    /// Faster shooting on: 0.4 s between shots, 0.2 s in fever time.
    void quickenShoot() { state.quickenShoot(); }
    /// Faster shooting off: 0.6 s between shots.
    void quickenShootEnd() { state.quickenShootEnd(); }
    /// Multiplies the score multiplier by times, and by 2 more in fever time.
    void socreAddTimes(double times) { state.socreAddTimes(times); }
    /// Ends the score props: the multiplier goes back to 1.
    void socreAddTimesEnd() { state.socreAddTimesEnd(); }
    /// Raises every live ball below type 8 by one type.
    void upLevelBall();
    /// Gives every live ball the most common type (the highest among equally common ones).
    void updateBallType();

    /// The two prop buttons, as `prop_item1` and `prop_item2` in that order.
    std::array<PropItem, 2> propItems;
    /// The fever drain bar while a fever time runs.
    engine::widgets::LoadingBarPtr feverShowBar;

    // --- the state record ---
    /// The game's numbers and the rules that change only them.
    PlayState state;
    /// The play panel; parent of every object of the field.
    engine::widgets::LayoutPtr jsonLayout;
    /// The clock picture.
    ClockPicture balloon;
    /// The ball held by the finger; empty when none is held or it has gone.
    std::weak_ptr<ballControl> select_ball;
    /// Score display.
    engine::widgets::TextPtr text_score;
    /// Clock display.
    engine::widgets::TextPtr text_time;
    /// The lower cannon halves, cannon i at index i - 1: the ones that fire.
    std::array<cannonControlPtr, 4> cannonTable;
    /// Fever display.
    engine::widgets::LoadingBarPtr feverBar;
    /// The walls by row of WALL_POINTS (row n at index n - 1); empty slots hold null.
    std::array<wallControlPtr, 3> wallControls;
    /// Whirlpools of the field (slot n at index n - 1); slot 1 holds the first one.
    std::array<whirlpoolControlPtr, 3> whirlpools;
    /// Every live ball, in firing order (the panel owns them).
    std::vector<std::weak_ptr<ballControl>> ballControls;
    /// The two prop buttons, the panel's "prop_bg1" and "prop_bg2".
    engine::widgets::WidgetPtr prop_item1, prop_item2;
    /// The finger body while a touch lasts.
    fingerControlPtr figer;
    /// The points pop-up, made at the first clear.
    engine::NodePtr fontLayout;
    /// The game clock's timer on the global scheduler (0: not running).
    engine::Scheduler::Handle PauseResume_pauseEntry = 0;

    /// The prop ids the game was entered with, as numbers (none for an empty slot).
    std::array<std::optional<int>, 2> propIds;
    /// Start and end points of the last touch, in the panel's space.
    engine::Vec2 touchStart, touchEnd;
    /// The pause view while one is shown.
    std::shared_ptr<pauseView> pauseWindow;
    /// The result view once the game has ended.
    std::shared_ptr<resultView> resultWindow;

  private:
    /// The construction steps that need the scene to be shared already.
    void build();
    /// Adds the four edges of the play area to the panel.
    void addEdges();
    /// Places the cannons, both halves of each, and starts their swing.
    void addCannons();
    /// The panel's touch handler: the finger and the flick.
    void onPanelTouch(engine::widgets::Widget* sender, engine::widgets::TouchEventType type);
    /// Takes the finger off the field and drops the hold.
    void releaseFinger();
    /// Ends the game: stops the clock and shows the result view.
    void endGame();
    /// A weak handle of this scene for callbacks that may outlive it.
    std::weak_ptr<mainScene> weakSelf();
    /// Holds the timers and actions of every object of the field but the cannons, with the scene.
    void pauseField();
    /// Lets go of what pauseField held.
    void resumeField();
    /// The nodes pauseField held.
    std::vector<std::weak_ptr<engine::Node>> pausedField_;

    engine::EventListenerPhysicsContactPtr contactListener_;
};
