// A play scene whose cannons hold their fire, for tests that run the clock through fever times and
// props without stray balls scoring or triggering skills on the field.
#pragma once

#include "PlayFixture.h"

#include <optional>
#include <string>

namespace testing_support {

/// The play fixture with a quiet field that a test can keep quiet as effects change the interval.
class QuietPlayTest : public PlayTest {
  protected:
    explicit QuietPlayTest(int height = 960) : PlayTest(height) {}

    /// A game with these props whose field holds no fired ball and fires no more.
    mainScene& quiet(std::optional<std::string> p1 = std::nullopt,
                     std::optional<std::string> p2 = std::nullopt) {
        start(std::move(p1), std::move(p2));
        holdFire();
        app.step(1);
        return *scene;
    }

    /// Stops firing again (a fever time or a shooting effect set a new interval) and takes every
    /// ball off the field.
    void holdFire() {
        scene->state.frietime = 1e6;
        clearField();
    }

    /// Takes every fired ball off the field.
    void clearField() {
        for (auto& weak : scene->ballControls)
            if (auto ball = weak.lock()) ball->removeFromParent();
        scene->ballControls.clear();
    }

    /// Balls fired in a window of the given frames, counted from a shooting counter of 0. Windows
    /// of up to 1.25 seconds are short enough that no fired ball reaches a whirlpool or an edge.
    size_t shotsIn(int frames) {
        clearField();
        scene->state.shootCounter = 0;
        app.step(frames);
        return scene->ballControls.size();
    }
};

} // namespace testing_support
