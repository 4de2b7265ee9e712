// The calendar clock: a fixed start moves with game time and with explicit advances.
#include "native/Clock.h"

#include "common/Headless.h"

#include <gtest/gtest.h>

#include <ctime>

TEST(Clock, AFixedStartMovesWithGameTimeInWholeSeconds) {
    testing_support::Headless app(testing_support::Backend::Null);
    auto& clock = native::Clock::getInstance();
    // Half a second of game time passes first. If it counted towards the fixed start, the 59
    // frames below would already reach 1001.
    app.step(30);
    clock.startAt(1000);
    EXPECT_EQ(clock.now(), 1000);
    app.step(59);
    EXPECT_EQ(clock.now(), 1000);
    app.step(1);
    EXPECT_EQ(clock.now(), 1001);
    clock.advance(3600);
    EXPECT_EQ(clock.now(), 4601);
    app.director().pause();
    app.step(600);
    EXPECT_EQ(clock.now(), 4601) << "a paused game's clock stands";
    app.director().resume();
    clock.useSystemClock();
    // The advance of 3600 outlives the switch to the system clock, so it is taken back below: the
    // clock is shared with other tests.
    EXPECT_NEAR(double(clock.now()), double(std::time(nullptr)) + 3600, 2);
    clock.advance(-3600);
}
