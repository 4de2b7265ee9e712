// The numbers of one game and the rules that only change them: the clock, score, combo, fever,
// the shooting interval and the timed effect slots. The play scene owns one and shows what it says.
#pragma once

#include <array>
#include <vector>

/// One ball type: its points before multipliers, its weight out of 100 when a ball is fired, and
/// the prop effect that clearing it triggers (0: none).
struct BallData {
    int score;
    int chance;
    int skillid;
};

/// The state record of one game, without any node: what the game clock, a clear, a fever time and
/// the props do to the numbers. The field's objects and displays belong to the scene.
class PlayState {
  public:
    /// Clock ticks after which an unrefreshed combo is dropped.
    static constexpr int COMBO_TIME = 5;
    /// Running time of a timed prop effect, in clock ticks.
    static constexpr int PORP_TIME = 10;
    /// Length of a fever time, in clock ticks.
    static constexpr int FEVER_TIME = 10;
    /// Fever points that start a fever time.
    static constexpr int MAX_FEVER = 25;
    /// Seconds of one game on the clock.
    static constexpr int GAME_TIME = 60;
    /// The factor by which a fever time raises the score multiplier.
    static constexpr double FEVER_SCORE_TIMES = 2;
    /// Seconds between shots: normally, with faster shooting or in fever time, and with both.
    static constexpr double NORMAL_SHOT = 0.6, QUICK_SHOT = 0.4, FEVER_QUICK_SHOT = 0.2;

    /// The prop effects, by id: 1 to 12 are the props, 13 the fever time of the top special ball.
    enum Skill {
        BLACK_HOLES = 1,
        THREE_WALLS,
        SIDE_WALLS,
        TOP_WALL,
        SCORE_X2,
        SCORE_X3,
        ONE_WHIRLPOOL,
        TWO_WHIRLPOOLS,
        QUICK_SHOOT,
        ONE_COLOUR,
        LEVEL_UP,
        MORE_TIME,
        FEVER,
    };

    /// The ball types 1 to 16, type n at index n - 1; the chances add up to 100.
    static const std::array<BallData, 16> BALL_DATAS;
    /// The row of a ball type (1 to 16; anything else gives type 1's row).
    static const BallData& ballData(int type);
    /// The ball type that a draw r of 1 to 100 gives: the first whose running total of chances
    /// reaches r, or 16 when none does.
    static int ballTypeForDraw(int r);
    /// The combo multiplier of a combo count: 1 + 0.1 per started ten clears.
    static double comboMultiplier(int combocount);
    /// The display set (1 to 6) of a combo count: one more per fifty clears, at most 6.
    static int comboFontSet(int combocount);

    // --- the clock ---
    /// One tick of the combo timer (it runs in fever time too): an unrefreshed combo drops after
    /// COMBO_TIME ticks.
    void tickCombo();
    /// One tick of a running fever time; true when it has just run out (the caller ends it).
    bool tickFever();
    /// Counts the effect slots down by one tick; the slots (1 to 12) that have just run out, in order.
    std::vector<int> tickSkillSlots();
    /// One tick of the shooting timer (0.1 second); true when the next ball is due.
    bool shootTick();

    // --- score, combo and fever ---
    /// Scores one swallowed ball of the type: a coin and its points under both multipliers, which
    /// it returns. The combo multiplier is the one the previous clear left.
    double scoreClear(int balltype);
    /// Counts one clear into the combo; true from the second clear on, when the combo is shown.
    bool countCombo() { return ++combocount > 1; }
    /// Refreshes the running combo: its timer starts again, `maxcombo` and the multiplier follow it.
    void refreshCombo();
    /// Adds fever points outside fever time, up to MAX_FEVER; true when they have reached it.
    bool addFeverPoints(int value);
    /// Whether a fever time runs.
    bool inFever() const { return runFeverTime > 0; }
    /// Starts a fever time: its ticks, the shooting interval and the doubled score multiplier.
    void startFever();
    /// Ends a fever time: no fever points, the shooting interval and multiplier without it.
    void endFever();
    /// The fever display's percentage.
    float feverPercent() const { return float(fever) / MAX_FEVER * 100; }

    // --- effects of the props ---
    /// Seconds between shots for the running effects.
    double shotInterval() const;
    /// Faster shooting on or off.
    void quickenShoot();
    void quickenShootEnd();
    /// Multiplies the score multiplier by times, and by 2 more in fever time.
    void socreAddTimes(double times);
    /// Ends the score props: the multiplier goes back to 1.
    void socreAddTimesEnd();
    /// Starts (or restarts) the effect slots that prop effect sid runs on, for PORP_TIME ticks.
    void startSkillSlots(int sid);

    /// Clock seconds left.
    int time = GAME_TIME;
    /// Points of this game.
    double socre = 0;
    /// Fever points, 0 to MAX_FEVER.
    int fever = 0;
    /// True while paused and after the end; stops the scene's timers.
    bool isPause = false;
    /// Highest combo of this game.
    int maxcombo = 0;
    /// Clears in the running combo.
    int combocount = 0;
    /// Combo multiplier.
    double comboScoreTime = 1;
    /// Clock ticks since the combo was last refreshed.
    int comboTime = 0;
    /// Seconds between two shots.
    double frietime = NORMAL_SHOT;
    /// Coins earned in this game.
    int coin = 0;
    /// Score multiplier of props and fever.
    double scoreTimes = 1;
    /// Clock ticks of fever left; 0 means no fever.
    int runFeverTime = 0;
    /// A faster-shooting effect runs.
    bool useQuickShoot = false;
    /// A score-multiplier effect runs.
    bool useSocreAddTime = false;
    /// Clock ticks left of each timed effect slot (slot n at index n - 1).
    std::array<int, 12> skillTimes{};
    /// Ticks of 0.1 second since the last shot.
    int shootCounter = 0;
};
