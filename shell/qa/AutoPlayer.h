// The demo player: plays the game through the touch input, looking only at the scene tree.
#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace shell {

/// A simple player that goes from the title through the prop selection into games and plays them:
/// it catches the balls that would miss with its finger and flicks them at the nearest whirlpool,
/// uses the props it took along, and presses OK at the result. Every action is a touch sent through
/// the engine's event dispatcher; the scene tree is only read. Drive it once per frame with step().
class AutoPlayer {
  public:
    /// What one finished game showed on the result view.
    struct Result {
        std::string score, combo, coin;
        /// Game seconds from the start of the game to its result.
        double seconds = 0;
        /// Game seconds since the player started, at the result.
        double at = 0;
    };
    /// How it plays.
    struct Config {
        /// Stop after this many games (0: play on until stopped).
        int games = 0;
        /// False: go through the menus but leave the field alone (a game nobody plays).
        bool playField = true;
    };

    /// Reports (results, the reason it stops) go to `out`.
    AutoPlayer(std::ostream& out, Config config);

    /// Looks at the running scene and sends this frame's touches; `dt` is the frame's game time.
    void step(double dt);
    /// Says where the run left it when it ends in the middle of a game (the score so far).
    void finish();
    /// True once it has stopped (its games are played, or it cannot go on); it then does nothing.
    bool stopped() const { return stopped_; }
    /// Game seconds the player has been stepped.
    double elapsed() const { return time_; }
    /// The results of the games played so far.
    const std::vector<Result>& results() const { return results_; }

  private:
    /// A ball of the field as seen this frame.
    struct Ball {
        std::weak_ptr<engine::Node> node;
        engine::Vec2 pos, vel;
        bool velKnown = false;
    };
    /// A whirlpool: centre and catching radius.
    struct Pool {
        engine::Vec2 pos;
        float radius = 0;
    };
    enum class Hand { Free, Holding, Swiping };

    void onMenus(engine::Node* scene, const std::string& sceneName);
    void onPropScene(engine::Node* scene);
    void onPlay(engine::Node* scene);
    void readResult(engine::Node* panel);
    /// Touch down and up on the node's centre; false when there is no such visible node.
    bool tap(engine::Node* root, const std::string& name);
    /// Touch down and up at one point, then pause as after any menu action.
    void tapAt(engine::Vec2 at);
    void touch(int phase, engine::Vec2 at);
    void stop(const std::string& why);

    void seeField(engine::Node* panel);
    /// True when the ball's path, left alone, ends in a whirlpool.
    bool goesIn(const Ball& b) const;
    /// Seconds until the ball, left alone, leaves the field (large when it rests).
    double timeToLoss(const Ball& b) const;
    void chooseCatch();
    void holdOrFlick();
    void useProps(engine::Node* panel);

    std::ostream& out_;
    Config config_;
    bool stopped_ = false;
    std::vector<Result> results_;
    /// Game time until the next menu action (lets switches and pop-ups settle).
    double wait_ = 0;
    /// START pressed in a row while the energy display could not be read.
    int blindStarts_ = 0;
    double time_ = 0;
    std::weak_ptr<engine::Node> lastScene_;
    bool resultSeen_ = false;
    double resultSince_ = 0;
    double gameSince_ = 0;

    // The field, as seen this frame and the frame before, in the order of the panel's children (never
    // in address order, which differs from run to run).
    std::vector<Ball> balls_;
    std::vector<Pool> pools_;
    engine::Vec2 fieldMin_, fieldMax_;
    double dt_ = 1.0 / 60;
    Hand hand_ = Hand::Free;
    engine::Vec2 finger_, swipeEnd_;
    std::weak_ptr<engine::Node> target_;
    int handFrames_ = 0;
    int swipeStep_ = 0;
    bool propUsed_[2] = {false, false};
    /// When the first prop was used (negative: not yet).
    double firstPropAt_ = -1;
    /// Prop tiles picked on this prop selection.
    std::vector<engine::Node*> picked_;
};

} // namespace shell
