// A running play scene at a chosen design height, with helpers to put balls on the field and to
// drive the game clock.
#pragma once

#include "common/SystemFixture.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "src/framework/GlobalEnum.h"
#include "src/ui/scene/main/mainScene.h"

#include <memory>
#include <optional>
#include <string>

namespace testing_support {

/// The system fixture with the game's atlases and animations loaded and a play scene to run.
class PlayTest : public SystemTest {
  protected:
    explicit PlayTest(int height = 960) : SystemTest(height) {
        Command->loadSpriteFrameCache();
        Command->loadAnimation();
        player();
    }

    /// Builds the play scene for the two prop slots and shows it.
    mainScene& start(std::optional<std::string> prop1 = std::nullopt,
                     std::optional<std::string> prop2 = std::nullopt) {
        scene = mainScene::create(prop1, prop2);
        app.show(scene);
        return *scene;
    }

    /// Starts a game whose field holds no fired ball and fires no more (the clock runs), so a test
    /// can place its own balls.
    mainScene& startQuiet() {
        start();
        scene->state.frietime = 1e6;
        for (auto& weak : scene->ballControls)
            if (auto ball = weak.lock()) ball->removeFromParent();
        scene->ballControls.clear();
        app.step(1);
        return *scene;
    }

    /// A ball of the type at pos with velocity v, fired into the field as the scene fires them.
    ballControlPtr addBall(int type, engine::Vec2 pos, engine::Vec2 v = {}) {
        auto ball = ballControl::create(type);
        scene->jsonLayout->addChild(ball, 1);
        ball->setPosition(pos);
        ball->setVelocity(v);
        scene->ballControls.push_back(ball);
        return ball;
    }

    /// Puts the finger down and a resting ball below it, which the finger then holds.
    ballControlPtr holdBall(engine::Vec2 finger, engine::Vec2 at) {
        app.touchDown(finger.x, finger.y);
        auto ball = addBall(1, at);
        app.step(1);
        EXPECT_EQ(scene->select_ball.lock(), ball);
        return ball;
    }
    /// Whether the ball is still on the field: in the panel and not swallowed.
    static bool onField(const ballControlPtr& ball) { return ball->getParent() && !ball->isCleared(); }

    /// Whether the scene lists this ball as live.
    bool isLive(const ballControlPtr& ball) const {
        for (auto& weak : scene->ballControls)
            if (weak.lock() == ball) return true;
        return false;
    }

    /// Runs whole seconds of game time (60 frames each), so the clock ticks exactly that often.
    void seconds(int n) { app.step(60 * n); }

    /// How often an effect was asked for.
    int effectCount(const std::string& path) const {
        int n = 0;
        for (auto& e : sound->effects)
            n += e == path;
        return n;
    }

    /// The radius of a node's first body shape.
    static float bodyRadius(const engine::Node& node) {
        return node.getPhysicsBody()->getShapes().front()->getRadius();
    }

    std::shared_ptr<mainScene> scene;
};

} // namespace testing_support
