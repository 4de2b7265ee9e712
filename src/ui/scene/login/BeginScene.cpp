// The title: every entry builds it afresh, so music, advertising and screen tracking restart each time.
#include "src/ui/scene/login/BeginScene.h"
#include "src/ui/scene/SceneNames.h"

#include "engine/base/Platform.h"
#include "engine/widgets/ImageView.h"
#include "native/SoundManager.h"
#include "src/app/data/play.h"
#include "src/command/command.h"
#include "src/framework/debug/debug.h"
#include "src/framework/display.h"
#include "src/framework/studio/UILayerExtend.h"
#include "src/gameLinks.h"
#include "src/ui/openPage.h"

using namespace engine;

namespace {
// Frame names rather than file paths, because refreshLanguage loads them with the Plist type.
const char* const LOGO_EN = "font_06.png";
const char* const LOGO_OTHER = "font_28.png";
} // namespace

// When Command is null or the panel cannot be built, jsonLayout stays null. The button wiring and
// the logo then do nothing, while the native calls, the music and the delayed notices still run.
BeginScene::BeginScene() : PhysicsSceneExtend("BeginScene") {
    setName("BeginScene");
    jsonLayout = Command ? Command->createNodeByjsonName("Begin_Panel") : nullptr;
    if (jsonLayout) addChild(jsonLayout);

    onTouchEnded("btn_play", [] { display::enterScene(scenes::PROP_SCENE); });
    refreshLanguage();
    onTouchEnded("btn_moreGame", [] {
        bool android = getTargetPlatform() == Platform::Android;
        openPage(android ? links::MORE_GAMES_ANDROID : links::MORE_GAMES_IOS);
    });
    onTouchEnded("btn_act", [] { command::gameProxy("JNI_SHOWRANK", ""); });
    onTouchEnded("btn_install", [this] {
        // Each press builds a new view and drops the scene's hold on the previous one. Its update
        // event runs refreshLanguage again, so the logo follows the player's language without the
        // scene being rebuilt.
        option = std::make_shared<optionView>();
        option->show();
        option->addEventListener(optionView::EVENT_UPDATE, [this](const Event&) { refreshLanguage(); });
    });
    if (Player->isNewPlayer()) {
        NodeExtend::performWithDelay(
            this,
            [this] {
                // Held in a member because a local pointer would give up its hold as soon as this
                // callback returns.
                treaty = std::make_shared<treatyView>();
                treaty->show();
            },
            TERMS_DELAY);
    }
    command::gameProxy("JNI_ADSTIRMRAIDVIEW", "");
    command::gameProxy("JNI_TRACKERSCREEN", "BeginScene");
    native::SoundManager::getInstance()->playMusic(MUSIC, true);
    // Each time the title comes up while progress cannot be saved, the player is told.
    NodeExtend::performWithDelay(
        this, [] { Player->showSaveProblem(); }, 0);
}

// Counterpart of the constructor's JNI_ADSTIRMRAIDVIEW request. The title music is not stopped
// here.
void BeginScene::onExit() {
    command::gameProxy("JNI_ROMOVERAIDVIEW", "");
    consolePrint("BeginScene onExit");
}

void BeginScene::refreshLanguage() {
    if (!jsonLayout) return;
    auto logo = UILayerExtend::getChildAs<widgets::ImageView>(jsonLayout.get(), "Image_1");
    // A panel without this image keeps its look. Every language other than "en" shares LOGO_OTHER.
    if (!logo) return;
    bool en = Player->language() == "en";
    logo->loadTexture(en ? LOGO_EN : LOGO_OTHER, widgets::TextureResType::Plist);
}

void BeginScene::onTouchEnded(const std::string& name, std::function<void()> fn) {
    if (!jsonLayout) return;
    widgets::WidgetPtr w = UILayerExtend::getChild(jsonLayout.get(), name);
    // A name the panel lacks is skipped, so only that button stays unwired.
    if (!w) return;
    w->addTouchEventListener([fn = std::move(fn)](widgets::Widget*, widgets::TouchEventType type) {
        if (type == widgets::TouchEventType::Ended) fn();
    });
}
