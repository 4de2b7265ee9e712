// What the pop-up view tests share: a running scene to open views over, taps on panel widgets by
// name, and a prop selection scene to leave to.
#pragma once

#include "common/SystemFixture.h"
#include "src/framework/display.h"
#include "src/framework/mComponent/baseShowView.h"
#include "src/framework/studio/UILayerExtend.h"
#include "src/ui/scene/SceneNames.h"
#include "src/ui/scene/SceneRegistry.h"

namespace testing_support {

/// A system test with a plain scene running, named like the play scene the views open over.
class ViewTest : public SystemTest {
  protected:
    static constexpr const char* PROP_SCENE = scenes::PROP_SCENE;
    static constexpr int POP_FRAMES = 13; // the 0.2 s pop-in and a frame to spare

    explicit ViewTest(int height = 960) : SystemTest(height) {}

    void SetUp() override {
        player();
        Command->loadSpriteFrameCache(); // the atlases the loading scene puts in
        showPlayScene();
    }
    /// Runs a fresh plain scene in place of the play scene.
    void showPlayScene() {
        scene = display::newScene("PlayScene");
        scene->setName("PlayScene");
        app.show(scene);
        app.step();
    }

    /// The panel widget of the view's current showing, or null.
    engine::widgets::WidgetPtr widget(const baseShowView& view, const std::string& name) {
        return view.basepanel ? UILayerExtend::getChild(view.basepanel.get(), name) : nullptr;
    }
    /// Taps the centre of the named widget of the view; fails the test when the panel lacks it.
    void tapWidget(const baseShowView& view, const std::string& name) {
        auto w = widget(view, name);
        ASSERT_TRUE(w) << name;
        engine::Size s = w->getContentSize();
        engine::Vec2 at = w->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
        app.tap(at.x, at.y);
    }
    /// The game's scenes, and a plain stand-in for prop selection while the real one is not in.
    void registerPropScene() {
        registerScenes();
        if (display::isSceneRegistered(PROP_SCENE)) return;
        display::registerScene(PROP_SCENE, [](const std::vector<Value>&) {
            auto s = display::newScene("PropScene");
            s->setName("PropScene");
            return s;
        });
    }
    /// The node name of the running scene.
    std::string runningScene() {
        engine::Scene* s = display::getRunningScene();
        return s ? s->getName() : "";
    }

    engine::ScenePtr scene;
};

} // namespace testing_support
