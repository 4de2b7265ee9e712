// The options pop-up: each switch press sets the state, then both buttons of its pair show the state
// as it now is; a language press also saves it and tells the opener.
#include "src/ui/view/optionView.h"

#include "engine/widgets/Button.h"
#include "native/SoundManager.h"
#include "src/app/data/play.h"
#include "src/framework/studio/UILayerExtend.h"

using namespace engine;
using native::SoundManager;

namespace {
/// A pair of buttons switching one sound setting, with the service calls behind it.
struct SoundSwitch {
    const char* onButton;
    const char* offButton;
    void (SoundManager::*set)(bool);
    bool (SoundManager::*get)() const;
};
const SoundSwitch SOUND_SWITCHES[] = {
    {"btn_bgmon", "btn_bgmoff", &SoundManager::setMusicState, &SoundManager::getMusicState},
    {"btn_seon", "btn_seoff", &SoundManager::setEffectState, &SoundManager::getEffectState},
};

/// A language button and the language it chooses.
struct LanguageButton {
    const char* button;
    const char* language;
};
const LanguageButton LANGUAGE_BUTTONS[] = {{"btn_jp", "jp"}, {"btn_en", "en"}};

/// The normal images of the first and second button of a pair in one state.
struct PairFrames {
    const char* first;
    const char* second;
};
constexpr PairFrames SOUND_ON{"main_btn_28.png", "main_btn_29.png"};
constexpr PairFrames SOUND_OFF{"main_btn_15.png", "main_btn_14.png"};
constexpr PairFrames LANGUAGE_JP{"main_btn_24.png", "main_btn_25.png"};
constexpr PairFrames LANGUAGE_OTHER{"main_btn_30.png", "main_btn_31.png"};

void showFrames(Node* root, const char* first, const char* second, PairFrames frames) {
    if (auto b = UILayerExtend::getChildAs<widgets::Button>(root, first))
        b->loadTextureNormal(frames.first, widgets::TextureResType::Plist);
    if (auto b = UILayerExtend::getChildAs<widgets::Button>(root, second))
        b->loadTextureNormal(frames.second, widgets::TextureResType::Plist);
}
} // namespace

void optionView::init() {
    widgets::WidgetPtr panel = addPanel("Option_Panel");
    if (!panel) return;
    Node* root = panel.get();
    std::weak_ptr<optionView> self = weakSelf<optionView>();

    onTouchEnded(root, "btn_close", [self] {
        if (auto view = self.lock()) view->close();
    });
    for (const SoundSwitch& s : SOUND_SWITCHES) {
        for (bool on : {true, false}) {
            onTouchEnded(root, on ? s.onButton : s.offButton, [self, set = s.set, on] {
                (SoundManager::getInstance()->*set)(on);
                if (auto view = self.lock()) view->refreshSound();
            });
        }
    }
    for (const LanguageButton& l : LANGUAGE_BUTTONS) {
        onTouchEnded(root, l.button, [self, language = std::string(l.language)] {
            Player->setlanguage(language);
            auto view = self.lock();
            if (!view) return;
            view->dispatchEvent(Event{EVENT_UPDATE, {}});
            view->refreshLanguage();
        });
    }
    refreshSound();
    // The panel's own language images may not match the saved language: show it from the start.
    refreshLanguage();
}

void optionView::onExit() {}

void optionView::refreshSound() {
    if (!basepanel) return;
    SoundManager* sound = SoundManager::getInstance();
    for (const SoundSwitch& s : SOUND_SWITCHES)
        showFrames(basepanel.get(), s.onButton, s.offButton, (sound->*s.get)() ? SOUND_ON : SOUND_OFF);
}

void optionView::refreshLanguage() {
    if (!basepanel) return;
    bool jp = Player->language() == "jp";
    showFrames(basepanel.get(), LANGUAGE_BUTTONS[0].button, LANGUAGE_BUTTONS[1].button,
               jp ? LANGUAGE_JP : LANGUAGE_OTHER);
}
