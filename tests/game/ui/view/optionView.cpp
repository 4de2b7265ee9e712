// The options view: sound switches showing what the sound service reports, language presses saved
// and reported every time, and the close button.
#include "src/ui/view/optionView.h"

#include "game/ui/scene/login/TitleFixture.h"
#include "src/app/data/play.h"

using namespace engine;
using testing_support::RecordingSound;
using testing_support::TitleTest;

namespace {

// Every test starts with the view already open, and updates counts the EVENT_UPDATE reports from
// then on.
class OptionViewTest : public TitleTest {
  protected:
    void SetUp() override {
        scene = showBareScene();
        view = std::make_shared<optionView>();
        view->addEventListener(optionView::EVENT_UPDATE, [this](const Event&) { ++updates; });
        view->show();
        app.step(POP_FRAMES);
    }
    Node* root() { return view->basepanel.get(); }
    void press(const std::string& name) { tapWidget(root(), name); }
    // Returning both images as a pair lets one comparison check that the two buttons of a switch
    // changed together.
    std::pair<std::string, std::string> frames(const char* first, const char* second) {
        return {frameOf(root(), first), frameOf(root(), second)};
    }
    ScenePtr scene;
    std::shared_ptr<optionView> view;
    int updates = 0;
};

using Frames = std::pair<std::string, std::string>;

// The cases build on each other and their order matters. Music goes off, then effects, then music
// comes back, then effects, so the states run (false, true), (false, false), (true, false), (true,
// true).
TEST_F(OptionViewTest, SoundSwitchesSetTheStateAndShowIt) {
    EXPECT_EQ(frames("btn_bgmon", "btn_bgmoff"), Frames("main_btn_28.png", "main_btn_29.png"));
    struct Case {
        const char* button;
        bool music, effect;
    };
    for (Case c : {Case{"btn_bgmoff", false, true}, Case{"btn_seoff", false, false},
                   Case{"btn_bgmon", true, false}, Case{"btn_seon", true, true}}) {
        SCOPED_TRACE(c.button);
        press(c.button);
        EXPECT_EQ(sound->musicOn, c.music);
        EXPECT_EQ(sound->effectOn, c.effect);
        EXPECT_EQ(frames("btn_bgmon", "btn_bgmoff"), c.music ? Frames("main_btn_28.png", "main_btn_29.png")
                                                             : Frames("main_btn_15.png", "main_btn_14.png"));
        EXPECT_EQ(frames("btn_seon", "btn_seoff"), c.effect ? Frames("main_btn_28.png", "main_btn_29.png")
                                                            : Frames("main_btn_15.png", "main_btn_14.png"));
    }
    // Sound presses change the service directly and send no EVENT_UPDATE; the language buttons do.
    EXPECT_EQ(updates, 0);
}

TEST_F(OptionViewTest, TheImagesShowWhatTheServiceReportsAfterThePress) {
    auto stuck = std::make_shared<testing_support::StuckMusic>();
    // The service is swapped while the view is open, so the view has to ask for the current
    // instance at the press. Flipping the images without asking would show 15 and 14 here.
    native::SoundManager::setInstance(stuck);
    press("btn_bgmoff");
    EXPECT_EQ(frames("btn_bgmon", "btn_bgmoff"), Frames("main_btn_28.png", "main_btn_29.png"));
}

TEST_F(OptionViewTest, OpeningShowsTheStatesAsTheyAre) {
    // SetUp has already opened the view, so it is closed first and the states change while it is
    // away.
    view->close();
    app.step(8);
    sound->effectOn = false;
    Player->setlanguage("en");
    view->show();
    // No frame runs after show(), so the images must be set by show() itself and not during the
    // pop-in.
    EXPECT_EQ(frames("btn_seon", "btn_seoff"), Frames("main_btn_15.png", "main_btn_14.png"));
    EXPECT_EQ(frames("btn_jp", "btn_en"), Frames("main_btn_30.png", "main_btn_31.png"));
}

// Japanese is the starting choice, shown by images 24 and 25; English is shown by 30 and 31.
TEST_F(OptionViewTest, EveryLanguagePressSavesAndReports) {
    EXPECT_EQ(frames("btn_jp", "btn_en"), Frames("main_btn_24.png", "main_btn_25.png"));
    press("btn_en");
    EXPECT_EQ(Player->language(), "en");
    EXPECT_EQ(store->getStringForKey("PLAY_LANGUAGE"), "en");
    EXPECT_EQ(frames("btn_jp", "btn_en"), Frames("main_btn_30.png", "main_btn_31.png"));
    EXPECT_EQ(updates, 1);

    // Only the stored value is wiped; the player still holds "en". A press that skipped saving
    // because nothing changed would leave the key as it is here.
    store->setStringForKey("PLAY_LANGUAGE", "");
    press("btn_en");
    EXPECT_EQ(updates, 2) << "the language already chosen is reported too";
    EXPECT_EQ(store->getStringForKey("PLAY_LANGUAGE"), "en") << "and saved again";

    press("btn_jp");
    EXPECT_EQ(frames("btn_jp", "btn_en"), Frames("main_btn_24.png", "main_btn_25.png"));
    EXPECT_EQ(updates, 3);
    // The new instance knows nothing of the old one's fields, so its language has to come from
    // what was saved.
    play::resetInstance();
    EXPECT_EQ(play::getInstance()->language(), "jp");
}

// The panel leaves its parent within eight frames, and closing alone does not count as a language
// choice.
TEST_F(OptionViewTest, CloseClosesWithoutReporting) {
    press("btn_close");
    app.step(8);
    EXPECT_FALSE(view->basepanel->getParent());
    EXPECT_EQ(updates, 0);
}

} // namespace
