// The pause view: resuming, giving up, and the music and sound-effect switches.
#include "src/ui/view/pauseView.h"
#include "game/ui/view/ViewFixture.h"

using namespace engine;
using testing_support::ViewTest;

namespace {

// Drives a real pauseView by tapping its named widgets, then checks the events it sends and the
// pictures its switch buttons show. open() builds a view, listens for EVENT_CONTINUE, shows it and
// steps the app before handing it back, so taps come after those frames. The listener feeds
// resumes and lastEvent, while frame() reads a button's picture. The sound service outlives a
// single view, so what one view sets is what the next one shows.
class PauseViewTest : public ViewTest {
  protected:
    std::shared_ptr<pauseView> open() {
        auto view = std::make_shared<pauseView>();
        // open() does not reset the counter, so a test that opens two views gets the sum of both
        // in resumes.
        view->addEventListener("EVENT_CONTINUE", [this](const Event& e) {
            ++resumes;
            lastEvent = e;
        });
        view->show();
        app.step(POP_FRAMES);
        return view;
    }
    // A missing widget, or one that is not a Button, gives a text such as "<no button btn_seon>",
    // so the comparison fails with the name in its message instead of dereferencing null.
    std::string frame(const pauseView& view, const std::string& name) {
        auto b = std::dynamic_pointer_cast<widgets::Button>(widget(view, name));
        return b ? b->getNormalImageName() : "<no button " + name + ">";
    }
    int resumes = 0;
    Event lastEvent;
};

TEST_F(PauseViewTest, CloseResumesOnceAndShrinksAwayWhileTheSceneBelowIsPaused) {
    scene->pause(); // the play scene pauses its own actions before it opens the view
    auto view = open();
    ASSERT_TRUE(widget(*view, "btn_close"));
    tapWidget(*view, "btn_close");
    EXPECT_EQ(resumes, 1);
    EXPECT_EQ(lastEvent.name, "EVENT_CONTINUE");
    EXPECT_TRUE(lastEvent.data.is_null()) << "the event carries nothing else";
    app.step(8);
    EXPECT_FALSE(view->basepanel->getParent()) << "the close animation runs although the scene is paused";
    // Once the panel has left its parent, a further tap must not send a second event.
    app.tap(320, 480);
    EXPECT_EQ(resumes, 1);
}

TEST_F(PauseViewTest, RetireEntersPropSelectionWithoutClosingOrResuming) {
    registerPropScene();
    auto view = open();
    tapWidget(*view, "btn_retire");
    app.step(2);
    EXPECT_EQ(resumes, 0);
    EXPECT_EQ(runningScene(), "PropScene");
}

TEST_F(PauseViewTest, SwitchesShowWhatTheSoundServiceReportsAfterEachPress) {
    struct Case {
        bool before;
        const char* press;
        bool musicAfter, effectAfter;
    };
    // `before` sets both switches, and a press may change only its own: from on, btn_bgmoff gives
    // music off while the effects stay on.
    const Case cases[] = {
        {true, "btn_bgmoff", false, true},  {false, "btn_bgmon", true, false},
        {true, "btn_bgmon", true, true}, // already on: nothing changes
        {true, "btn_seoff", true, false},   {false, "btn_seon", false, true},
        {false, "btn_seoff", false, false},
    };
    // The two buttons of a switch change pictures together: 28 and 29 when it is on, 15 and 14
    // when it is off.
    auto onFrame = [](bool on) { return on ? "main_btn_28.png" : "main_btn_15.png"; };
    auto offFrame = [](bool on) { return on ? "main_btn_29.png" : "main_btn_14.png"; };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.press) + (c.before ? " from on" : " from off"));
        // Set before open(), because the first two picture checks expect the view to show this
        // state before any press.
        sound->musicOn = sound->effectOn = c.before;
        auto view = open();
        EXPECT_EQ(frame(*view, "btn_bgmon"), onFrame(c.before));
        EXPECT_EQ(frame(*view, "btn_seoff"), offFrame(c.before));
        tapWidget(*view, c.press);
        EXPECT_EQ(sound->musicOn, c.musicAfter);
        EXPECT_EQ(sound->effectOn, c.effectAfter);
        EXPECT_EQ(frame(*view, "btn_bgmon"), onFrame(c.musicAfter));
        EXPECT_EQ(frame(*view, "btn_bgmoff"), offFrame(c.musicAfter));
        EXPECT_EQ(frame(*view, "btn_seon"), onFrame(c.effectAfter));
        EXPECT_EQ(frame(*view, "btn_seoff"), offFrame(c.effectAfter));
        // Takes this round's view away before the next round opens another one.
        view->close();
        app.step(8);
    }
}

// A sound service that keeps its music on whatever it is asked.
TEST_F(PauseViewTest, ARefusedSwitchKeepsShowingTheRealState) {
    // Swapped in before the view opens. The pictures expected after pressing off are still the
    // "on" pair, so they must come from the service and not from the press.
    native::SoundManager::setInstance(std::make_shared<testing_support::StuckMusic>());
    auto view = open();
    tapWidget(*view, "btn_bgmoff");
    EXPECT_EQ(frame(*view, "btn_bgmon"), "main_btn_28.png");
    EXPECT_EQ(frame(*view, "btn_bgmoff"), "main_btn_29.png");
}

TEST_F(PauseViewTest, ReopeningShowsTheStatesLastSet) {
    auto first = open();
    tapWidget(*first, "btn_bgmoff");
    tapWidget(*first, "btn_seoff");
    tapWidget(*first, "btn_close");
    app.step(8);
    // A new object, so the "off" pictures can't be left over from the first view.
    auto second = open();
    EXPECT_EQ(frame(*second, "btn_bgmon"), "main_btn_15.png");
    EXPECT_EQ(frame(*second, "btn_seoff"), "main_btn_14.png");
    EXPECT_EQ(resumes, 1);
}

} // namespace
