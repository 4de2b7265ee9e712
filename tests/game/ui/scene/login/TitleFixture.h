// What the start-up and title tests share: a recording native toolkit, native commands recorded
// through the Android bridge, a fresh game initialisation, and taps on panel widgets by name.
#pragma once

#include "common/RecordingNoticeToolkit.h"
#include "common/SystemFixture.h"
#include "engine/base/Platform.h"
#include "native/JniHelperManager.h"
#include "src/framework/display.h"
#include "src/framework/studio/UILayerExtend.h"
#include "src/gameInit.h"
#include "src/ui/scene/SceneNames.h"
#include "src/ui/scene/login/BeginScene.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

/// A system test whose native commands and web pages are recorded.
class TitleTest : public SystemTest {
  protected:
    static constexpr const char* PROP_SCENE = scenes::PROP_SCENE;
    static constexpr int POP_FRAMES = 13; // a view's 0.2 s pop-in and a frame to spare

    explicit TitleTest(int height = 960) : SystemTest(height) {
        toolkit = std::make_shared<RecordingNoticeToolkit>();
        native::NoticeToolkit::setInstance(toolkit);
        // On Android the native commands go through the bridge, which keeps a record of them.
        engine::setTargetPlatformOverride(engine::Platform::Android);
        resetGameInit();
    }
    ~TitleTest() override {
        native::NoticeToolkit::setInstance(nullptr);
        resetGameInit();
    }

    /// The native commands sent so far, as (code, value).
    static std::vector<std::pair<std::string, std::string>> nativeCommands() {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& c : native::JniHelperManager::getInstance().getCalls())
            if (c.method == "gameProxy" && c.args.size() == 2) out.emplace_back(c.args[0], c.args[1]);
        return out;
    }
    static size_t countCommand(const std::string& code) {
        size_t n = 0;
        for (auto& [c, v] : nativeCommands())
            n += c == code;
        return n;
    }
    /// Runs a bare scene with the start atlases loaded, for a view to open over.
    engine::ScenePtr showBareScene() {
        player();
        Command->loadSpriteFrameCache();
        auto scene = display::newScene("Under");
        app.show(scene);
        return scene;
    }
    /// Runs the title scene with the start atlases loaded, as after the loading scene.
    BeginScene* showTitle() {
        player();
        Command->loadSpriteFrameCache();
        title = BeginScene::create();
        app.show(title);
        app.step();
        return static_cast<BeginScene*>(title.get());
    }
    /// A plain stand-in for prop selection, so the title's way out can be followed on its own.
    void registerPropStandIn() {
        display::registerScene(PROP_SCENE, [](const std::vector<Value>&) {
            auto s = display::newScene("PropScene");
            s->setName("PropScene");
            return s;
        });
    }
    /// The node name of the running scene.
    static std::string runningScene() {
        engine::Scene* s = display::getRunningScene();
        return s ? s->getName() : "";
    }
    /// Taps the centre of the named widget below root; fails the test when there is none.
    void tapWidget(engine::Node* root, const std::string& name) {
        auto w = root ? UILayerExtend::getChild(root, name) : nullptr;
        ASSERT_TRUE(w) << name;
        engine::Size s = w->getContentSize();
        engine::Vec2 at = w->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
        app.tap(at.x, at.y);
    }
    /// The frame or file a panel image shows.
    static std::string frameOf(engine::Node* root, const std::string& name) {
        auto w = root ? UILayerExtend::getChild(root, name) : nullptr;
        return w ? w->getInspectFrame() : "<no widget " + name + ">";
    }

    std::shared_ptr<RecordingNoticeToolkit> toolkit;
    engine::ScenePtr title;
};

} // namespace testing_support
