// The rules of one game that only change its numbers: ball types, the clock's ticks, score, combo,
// fever and the timed effect slots of the props.
#include "src/ui/scene/main/PlayState.h"

#include <cmath>
#include <map>

namespace {
constexpr int COMBO_SET_SIZE = 50, COMBO_SETS = 6;

// The effect slots that a skill starts (slot n is skillTimes[n - 1]).
const std::map<int, std::vector<int>>& SKILL_SLOTS() {
    using S = PlayState;
    // Skills that share a slot share its countdown: SCORE_X3 during SCORE_X2 restarts slot 4.
    // THREE_WALLS runs on both wall slots, so a later SIDE_WALLS renews slot 2 and leaves slot 3
    // counting. Skills not listed have no countdown.
    static const std::map<int, std::vector<int>> slots = {
        {S::BLACK_HOLES, {1}},   {S::THREE_WALLS, {2, 3}}, {S::SIDE_WALLS, {2}},
        {S::TOP_WALL, {3}},      {S::SCORE_X2, {4}},       {S::SCORE_X3, {4}},
        {S::ONE_WHIRLPOOL, {5}}, {S::TWO_WHIRLPOOLS, {5}}, {S::QUICK_SHOOT, {6}},
    };
    return slots;
}
} // namespace

// Row order is part of the rules: a row's index plus one is its ball type, and ballTypeForDraw
// adds the chances in this order.
const std::array<BallData, 16> PlayState::BALL_DATAS = {{
    {100, 20, 0},
    {200, 18, 0},
    {300, 16, 0},
    {500, 14, 0},
    {1000, 12, 0},
    {2000, 8, 0},
    {3000, 3, 0},
    {5000, 1, 0},
    {10000, 1, 13},
    {5000, 1, 10},
    {3000, 1, 11},
    {300, 1, 9},
    {200, 1, 1},
    {1000, 1, 7},
    {2000, 1, 3},
    {500, 1, 12},
}};

const BallData& PlayState::ballData(int type) {
    if (type < 1 || type > int(BALL_DATAS.size())) type = 1;
    return BALL_DATAS[size_t(type - 1)];
}

int PlayState::ballTypeForDraw(int r) {
    int total = 0;
    for (size_t i = 0; i < BALL_DATAS.size(); ++i) {
        // Draws up to 20 give type 1; 21 to 38 give type 2, since 20 + 18 = 38.
        total += BALL_DATAS[i].chance;
        if (total >= r) return int(i + 1);
    }
    return int(BALL_DATAS.size());
}

double PlayState::comboMultiplier(int count) {
    // Started tens of clears, counted in integers: 30 clears give 3 tens, 31 give 4.
    const int tens = count > 0 ? (count + 9) / 10 : 0;
    return 1 + tens * 0.1;
}

int PlayState::comboFontSet(int count) {
    if (count <= COMBO_SET_SIZE) return 1;
    // Subtracting one keeps full fifties in the lower set: 50 gives set 1, 51 gives 2, 251 and
    // above give 6.
    const int set = (count - 1) / COMBO_SET_SIZE + 1;
    return set < COMBO_SETS ? set : COMBO_SETS;
}

void PlayState::tickCombo() {
    if (++comboTime == COMBO_TIME) {
        combocount = 0;
        comboTime = 0;
        comboScoreTime = 1;
    }
}

bool PlayState::tickFever() {
    // The first test keeps an idle counter at 0. On true, inFever() is already false, but the
    // points and multiplier stay until endFever runs.
    return runFeverTime > 0 && --runFeverTime == 0;
}

std::vector<int> PlayState::tickSkillSlots() {
    std::vector<int> ended;
    for (int slot = 1; slot <= int(skillTimes.size()); ++slot) {
        int& left = skillTimes[size_t(slot - 1)];
        // Idle slots stay at 0, so each run-out is reported once.
        if (left > 0 && --left == 0) ended.push_back(slot);
    }
    return ended;
}

bool PlayState::shootTick() {
    ++shootCounter;
    // frietime is a multiple of 0.1 s; rounding keeps 0.6 x 10 from landing just above 6.
    if (shootCounter < std::lround(frietime * 10)) return false;
    shootCounter = 0;
    return true;
}

double PlayState::scoreClear(int balltype) {
    coin += 1;
    // Type 5 with scoreTimes 2 and comboScoreTime 1.1 gives 1000 * 2 * 1.1 = 2200 points.
    const double points = ballData(balltype).score * scoreTimes * comboScoreTime;
    socre += points;
    return points;
}

void PlayState::refreshCombo() {
    comboTime = 0;
    if (combocount > maxcombo) maxcombo = combocount;
    comboScoreTime = comboMultiplier(combocount);
}

bool PlayState::addFeverPoints(int value) {
    if (inFever()) return false;
    fever += value;
    if (fever < MAX_FEVER) return false;
    // Overshoot is cut off: 24 + 3 is stored as 25.
    fever = MAX_FEVER;
    return true;
}

void PlayState::startFever() {
    // Set before shotInterval(), which reads it through inFever().
    runFeverTime = FEVER_TIME;
    frietime = shotInterval();
    // A running score prop is kept as a factor: 3 becomes 6, and endFever halves it back to 3.
    // Without one the multiplier is simply 2.
    scoreTimes = useSocreAddTime ? scoreTimes * FEVER_SCORE_TIMES : FEVER_SCORE_TIMES;
}

void PlayState::endFever() {
    runFeverTime = 0;
    fever = 0;
    frietime = shotInterval();
    scoreTimes = useSocreAddTime ? scoreTimes / FEVER_SCORE_TIMES : 1;
}

double PlayState::shotInterval() const {
    // Worked out from the two flags instead of scaling frietime, so fever and faster shooting can
    // start and end in either order.
    if (inFever()) return useQuickShoot ? FEVER_QUICK_SHOT : QUICK_SHOT;
    return useQuickShoot ? QUICK_SHOT : NORMAL_SHOT;
}

void PlayState::quickenShoot() {
    useQuickShoot = true;
    frietime = shotInterval();
}

void PlayState::quickenShootEnd() {
    useQuickShoot = false;
    frietime = shotInterval();
}

void PlayState::socreAddTimes(double times) {
    useSocreAddTime = true;
    scoreTimes *= times;
    if (inFever()) scoreTimes *= FEVER_SCORE_TIMES;
}

void PlayState::socreAddTimesEnd() {
    useSocreAddTime = false;
    scoreTimes = 1;
}

void PlayState::startSkillSlots(int sid) {
    // Only countdowns are set here; the multiplier and shooting flags have their own methods. An
    // id without slots changes nothing.
    auto slots = SKILL_SLOTS().find(sid);
    if (slots == SKILL_SLOTS().end()) return;
    // A slot that is already counting starts again.
    for (int slot : slots->second)
        skillTimes[size_t(slot - 1)] = PORP_TIME;
}
