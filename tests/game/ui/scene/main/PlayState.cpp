// The game's rules on their own, without a scene: ball types, the clock's ticks, score, combo,
// fever, the shooting interval and the effect slots of the props.
#include "src/ui/scene/main/PlayState.h"

#include <gtest/gtest.h>

#include <vector>

TEST(BallTypes, ChancesAddUpAndDrawsMapToTheirRanges) {
    int total = 0;
    for (auto& row : PlayState::BALL_DATAS)
        total += row.chance;
    EXPECT_EQ(total, 100);
    // The first and last draw of each range, and past the end of the walk.
    const std::pair<int, int> draws[] = {{1, 1},   {20, 1},  {21, 2},  {38, 2},  {39, 3},   {54, 3},
                                         {55, 4},  {68, 4},  {69, 5},  {80, 5},  {81, 6},   {88, 6},
                                         {89, 7},  {91, 7},  {92, 8},  {93, 9},  {94, 10},  {95, 11},
                                         {96, 12}, {97, 13}, {98, 14}, {99, 15}, {100, 16}, {101, 16}};
    for (auto [r, type] : draws)
        EXPECT_EQ(PlayState::ballTypeForDraw(r), type) << "draw " << r;
    EXPECT_EQ(PlayState::ballData(9).skillid, 13);
    EXPECT_EQ(PlayState::ballData(16).score, 500);
}

TEST(ComboTables, MultiplierAndDisplaySetByComboCount) {
    const std::pair<int, double> multipliers[] = {{2, 1.1},  {10, 1.1},  {11, 1.2}, {20, 1.2},
                                                  {21, 1.3}, {30, 1.3},  {31, 1.4}, {70, 1.7},
                                                  {91, 2.0}, {100, 2.0}, {101, 2.1}};
    for (auto [count, expected] : multipliers)
        EXPECT_NEAR(PlayState::comboMultiplier(count), expected, 1e-9) << count;
    const std::pair<int, int> sets[] = {{2, 1},   {50, 1},  {51, 2},  {100, 2}, {101, 3}, {150, 3},
                                        {151, 4}, {200, 4}, {201, 5}, {250, 5}, {251, 6}, {1000, 6}};
    for (auto [count, expected] : sets)
        EXPECT_EQ(PlayState::comboFontSet(count), expected) << count;
}

// Points of a clear are its type's points under the multipliers the previous clears left; the
// combo's multiplier grows only from the second clear on.
TEST(PlayState, AClearScoresUnderTheMultipliersThePreviousClearsLeft) {
    PlayState s;
    const double expected[] = {100, 100, 110, 110};
    for (double points : expected) {
        EXPECT_DOUBLE_EQ(s.scoreClear(1), points);
        if (s.countCombo()) s.refreshCombo();
    }
    EXPECT_DOUBLE_EQ(s.socre, 420);
    EXPECT_EQ(s.coin, 4);
    EXPECT_EQ(s.combocount, 4);
    EXPECT_EQ(s.maxcombo, 4);
    s.scoreTimes = 3;
    EXPECT_DOUBLE_EQ(s.scoreClear(16), 500 * 3 * 1.1);
    EXPECT_DOUBLE_EQ(s.scoreClear(99), 100 * 3 * 1.1) << "an unknown type scores as type 1";
}

// The combo drops on the fifth tick without a refresh, and a refresh starts the five ticks again.
TEST(PlayState, AnUnrefreshedComboDropsAfterFiveTicks) {
    PlayState s;
    s.countCombo();
    s.countCombo();
    s.refreshCombo();
    for (int i = 0; i < PlayState::COMBO_TIME - 1; ++i)
        s.tickCombo();
    EXPECT_EQ(s.combocount, 2);
    s.countCombo();
    s.refreshCombo();
    for (int i = 0; i < PlayState::COMBO_TIME - 1; ++i)
        s.tickCombo();
    EXPECT_EQ(s.combocount, 3);
    EXPECT_DOUBLE_EQ(s.comboScoreTime, 1.1);
    s.tickCombo();
    EXPECT_EQ(s.combocount, 0);
    EXPECT_EQ(s.comboTime, 0);
    EXPECT_EQ(s.comboScoreTime, 1);
    EXPECT_EQ(s.maxcombo, 3) << "the highest combo stays";
}

// Fever points stop at 25 and do not grow in fever time; the fever time doubles the multiplier and
// its end takes back only its own share of it.
TEST(PlayState, FeverPointsFeverTimeAndItsMultiplier) {
    PlayState s;
    for (int i = 1; i < PlayState::MAX_FEVER; ++i)
        ASSERT_FALSE(s.addFeverPoints(1)) << i;
    EXPECT_TRUE(s.addFeverPoints(1)) << "the 25th point";
    EXPECT_EQ(s.fever, PlayState::MAX_FEVER);
    PlayState over;
    over.fever = PlayState::MAX_FEVER - 1;
    EXPECT_TRUE(over.addFeverPoints(3));
    EXPECT_EQ(over.fever, PlayState::MAX_FEVER) << "never above 25";
    EXPECT_FLOAT_EQ(s.feverPercent(), 100);
    s.startFever();
    EXPECT_FALSE(s.addFeverPoints(1));
    EXPECT_EQ(s.fever, PlayState::MAX_FEVER);
    EXPECT_EQ(s.scoreTimes, 2);
    EXPECT_DOUBLE_EQ(s.frietime, 0.4);
    s.socreAddTimes(3);
    EXPECT_EQ(s.scoreTimes, 12) << "a score prop in fever time is doubled as well";
    int ticks = 0;
    while (!s.tickFever())
        ++ticks;
    EXPECT_EQ(ticks + 1, PlayState::FEVER_TIME);
    s.endFever();
    EXPECT_FALSE(s.inFever());
    EXPECT_EQ(s.fever, 0);
    EXPECT_EQ(s.scoreTimes, 6) << "the score prop's share stays";
    EXPECT_DOUBLE_EQ(s.frietime, 0.6);
    s.socreAddTimesEnd();
    EXPECT_EQ(s.scoreTimes, 1);
    EXPECT_FALSE(s.tickFever()) << "no fever time runs";
}

// The shooting interval for each mix of faster shooting and fever time, and the shooting timer's
// count at 0.6 s: six ticks, also for an interval computed a hair above it.
TEST(PlayState, ShotIntervalAndTheShootingTimer) {
    struct Row {
        bool quick, fever;
        double interval;
    };
    for (const Row& row :
         {Row{false, false, 0.6}, Row{true, false, 0.4}, Row{false, true, 0.4}, Row{true, true, 0.2}}) {
        PlayState s;
        if (row.fever) s.startFever();
        if (row.quick) s.quickenShoot();
        EXPECT_DOUBLE_EQ(s.frietime, row.interval) << row.quick << row.fever;
        s.quickenShootEnd();
        EXPECT_DOUBLE_EQ(s.frietime, row.fever ? 0.4 : 0.6);
    }
    PlayState s;
    s.frietime = 0.2 * 3; // a computed interval, a hair above 0.6
    std::vector<int> due;
    for (int tick = 1; tick <= 18; ++tick)
        if (s.shootTick()) due.push_back(tick);
    EXPECT_EQ(due, (std::vector<int>{6, 12, 18}));
}

// Each timed prop starts its slots for ten ticks (again from ten when it is running); the slots run
// out together and are reported in slot order; the instant props start none.
TEST(PlayState, EffectSlotsStartRestartAndRunOutInOrder) {
    PlayState s;
    s.startSkillSlots(PlayState::QUICK_SHOOT);
    s.startSkillSlots(PlayState::THREE_WALLS);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(s.tickSkillSlots().empty());
    s.startSkillSlots(PlayState::SIDE_WALLS);
    for (int sid : {int(PlayState::ONE_COLOUR), int(PlayState::LEVEL_UP), int(PlayState::MORE_TIME),
                    int(PlayState::FEVER), 0, 14})
        s.startSkillSlots(sid);
    EXPECT_EQ(s.skillTimes, (std::array<int, 12>{0, 10, 6, 0, 0, 6, 0, 0, 0, 0, 0, 0}));
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(s.tickSkillSlots().empty());
    EXPECT_EQ(s.tickSkillSlots(), (std::vector<int>{3, 6}));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(s.tickSkillSlots().empty());
    EXPECT_EQ(s.tickSkillSlots(), std::vector<int>{2});
    EXPECT_TRUE(s.tickSkillSlots().empty());
}
