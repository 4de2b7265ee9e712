// The pause pop-up: resume, give up, and the two sound switches.
#include "src/ui/view/pauseView.h"
#include "src/ui/scene/SceneNames.h"

#include "native/SoundManager.h"
#include "src/framework/display.h"
#include "src/framework/studio/UILayerExtend.h"

using namespace engine;

namespace {
// Normal images of an on/off pair: the lit pair shows the state the sound service is in.
constexpr const char* ON_WHEN_ON = "main_btn_28.png";
constexpr const char* OFF_WHEN_ON = "main_btn_29.png";
constexpr const char* ON_WHEN_OFF = "main_btn_15.png";
constexpr const char* OFF_WHEN_OFF = "main_btn_14.png";
} // namespace

// The four sound handlers work alike: write the sound service first, then repaint the pair from
// what the service reports. The pictures therefore follow the service and not the button pressed,
// and a press on the side already chosen paints the same pictures again.
void pauseView::init() {
    widgets::WidgetPtr panel = addPanel("Pause_Panel");
    if (!panel) return;
    Node* root = panel.get();
    std::weak_ptr<pauseView> self = weakSelf<pauseView>();

    onTouchEnded(root, "btn_close", [self] {
        // The locked pointer lives until the handler returns, so the view still exists for
        // dispatchEvent() even if close() drops its other owners.
        auto view = self.lock();
        if (!view) return;
        view->close();
        view->dispatchEvent(Event{"EVENT_CONTINUE", {}});
    });
    // The scene switch takes the play scene away with this view on it: nothing to close.
    onTouchEnded(root, "btn_retire", [] { display::enterScene(scenes::PROP_SCENE); });

    onTouchEnded(root, "btn_bgmon", [self] {
        native::SoundManager::getInstance()->setMusicState(true);
        if (auto view = self.lock()) view->refreshMusic();
    });
    onTouchEnded(root, "btn_bgmoff", [self] {
        native::SoundManager::getInstance()->setMusicState(false);
        if (auto view = self.lock()) view->refreshMusic();
    });
    onTouchEnded(root, "btn_seon", [self] {
        native::SoundManager::getInstance()->setEffectState(true);
        if (auto view = self.lock()) view->refreshEffect();
    });
    onTouchEnded(root, "btn_seoff", [self] {
        native::SoundManager::getInstance()->setEffectState(false);
        if (auto view = self.lock()) view->refreshEffect();
    });
    // No button has been pressed yet: this replaces whatever pictures the panel came with by those
    // of the current state.
    refreshMusic();
    refreshEffect();
}

void pauseView::onExit() {}

void pauseView::refreshMusic() {
    showPair("btn_bgmon", "btn_bgmoff", native::SoundManager::getInstance()->getMusicState());
}

void pauseView::refreshEffect() {
    showPair("btn_seon", "btn_seoff", native::SoundManager::getInstance()->getEffectState());
}

// Both buttons change together: with the music on, btn_bgmon gets main_btn_28.png and btn_bgmoff
// main_btn_29.png; with it off they get 15 and 14.
void pauseView::showPair(const std::string& onName, const std::string& offName, bool isOn) {
    if (!basepanel) return;
    // Each button is looked up on its own, so if one is not found the other is still painted.
    if (auto on = UILayerExtend::getChildAs<widgets::Button>(basepanel.get(), onName))
        on->loadTextureNormal(isOn ? ON_WHEN_ON : ON_WHEN_OFF, widgets::TextureResType::Plist);
    if (auto off = UILayerExtend::getChildAs<widgets::Button>(basepanel.get(), offName))
        off->loadTextureNormal(isOn ? OFF_WHEN_ON : OFF_WHEN_OFF, widgets::TextureResType::Plist);
}
