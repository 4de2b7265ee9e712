// What the tests of the menu scenes share: the game's atlases and scenes, a store that answers when
// told, entering scenes by name, and touches on nodes.
#pragma once

#include "common/StoreCashier.h"
#include "common/SystemFixture.h"
#include "native/Cashier.h"
#include "src/framework/display.h"
#include "src/framework/studio/UILayerExtend.h"
#include "src/ui/scene/SceneNames.h"
#include "src/ui/scene/SceneRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

/// A system test with the atlases loaded, the scenes registered and a fresh profile.
class MenuSceneTest : public SystemTest {
  protected:
    static constexpr const char* PROP_SCENE = scenes::PROP_SCENE;
    static constexpr const char* LUCK_SCENE = scenes::LUCK_SCENE;
    static constexpr const char* MAIN_SCENE = scenes::MAIN_SCENE;
    static constexpr int POP_FRAMES = 13; // a pop-up's 0.2 s pop-in and a frame to spare

    explicit MenuSceneTest(int height = 960) : SystemTest(height) {}

    void SetUp() override {
        Command->loadSpriteFrameCache();
        registerScenes();
        store_ = std::make_shared<StoreCashier>();
        native::Cashier::setInstance(store_);
    }
    void TearDown() override {
        registerScenes(); // the real play scene takes its name back from a stand-in
        native::Cashier::setInstance(nullptr);
    }
    /// Puts a plain scene in the play scene's place that records what each game was started with.
    void standInForPlayScene() {
        display::registerScene(MAIN_SCENE, [this](const std::vector<Value>& args) {
            gameArgs.assign(args.begin(), args.end());
            ++gamesStarted;
            auto s = display::newScene("mainScene");
            s->setName("mainScene");
            return s;
        });
    }

    /// Makes the profile from the store as it stands, enters the scene and runs one frame.
    template <class T> T* enter(const std::string& name) {
        player();
        display::enterScene(name);
        app.step();
        return dynamic_cast<T*>(display::getRunningScene());
    }
    /// The node name of the running scene.
    std::string runningScene() {
        engine::Scene* s = display::getRunningScene();
        return s ? s->getName() : "";
    }
    /// The world point at the centre of a node.
    static engine::Vec2 centre(const engine::Node& node) {
        engine::Size s = node.getContentSize();
        return node.convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }
    /// A touch down and up at the node's centre.
    void tapNode(const engine::Node& node) {
        engine::Vec2 at = centre(node);
        app.tap(at.x, at.y);
    }
    /// Taps the named widget of a panel; fails the test when the panel lacks it.
    void tapWidget(engine::Node* root, const std::string& name) {
        auto w = UILayerExtend::getChild(root, name);
        ASSERT_TRUE(w) << name;
        tapNode(*w);
    }
    /// The text a panel's label shows.
    static std::string textOf(engine::Node* root, const std::string& name) {
        auto t = UILayerExtend::getChildAs<engine::widgets::Text>(root, name);
        return t ? t->getString() : "<no text " + name + ">";
    }

    std::shared_ptr<StoreCashier> store_;
    /// The arguments of the last game started through the stand-in, and how many were started.
    std::vector<Value> gameArgs;
    int gamesStarted = 0;
};

} // namespace testing_support
