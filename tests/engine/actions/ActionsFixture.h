// A running scene on the null backend with one node in it, and the frame number for callbacks.
#pragma once

#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include "common/Headless.h"

namespace testing_support {

/// Frames are counted from 1: a callback running during the n-th step sees frame() == n.
class ActionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene = engine::Scene::create();
        app.show(scene);
        node = engine::Node::create();
        scene->addChild(node);
    }
    static int frame() { return int(engine::Director::getInstance()->getTotalFrames()); }

    Headless app{Backend::Null};
    engine::ScenePtr scene;
    engine::NodePtr node;
};

} // namespace testing_support
