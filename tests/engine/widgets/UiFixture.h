// Shared set-up of the UI tests: a running scene and the fixture atlas in the frame cache.
#pragma once

#include "common/Headless.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

#include <string>

namespace ui_test {

/// A software-rendered headless engine with a running scene and tests/fixtures/ui/ui_atlas loaded.
class UiTest : public testing_support::HeadlessTest {
  protected:
    void SetUp() override {
        scene = engine::Scene::create();
        app.show(scene);
        ASSERT_TRUE(
            app.director().getSpriteFrameCache().addSpriteFramesWithFile("tests/fixtures/ui/ui_atlas.plist"));
    }
    /// Whether any engine warning so far contains a text.
    bool warned(const std::string& part) const {
        for (auto& w : app.warnings())
            if (w.find(part) != std::string::npos) return true;
        return false;
    }
    engine::ScenePtr scene;
};

} // namespace ui_test
