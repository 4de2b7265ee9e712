// The framework's questions to the game: each reaches the installed game services with what the
// framework knows, and without a game the framework still runs on the null services' empty answers.
#include "src/framework/GameServices.h"

#include "common/FrameworkFixture.h"
#include "src/framework/BaseWindow.h"
#include "src/framework/display.h"
#include "src/framework/mComponent/MUIAlter.h"
#include "src/framework/mComponent/MUILoading.h"

#include <string>
#include <vector>

using namespace engine;
using testing_support::FrameworkTest;

namespace {

/// Answers every question with a marked answer and writes the question down.
class RecordingGame : public GameServices {
  public:
    // Questions in the order they came, each as one line of text such as "random 5", so that a
    // test can look for an exact string.
    std::vector<std::string> asked;
    std::shared_ptr<widgets::Widget> createPanel(const std::string& name) override {
        asked.push_back("panel " + name);
        auto panel = widgets::Layout::create();
        // The size gives the centring check its numbers: half of 100 by 40, negated, is the
        // position (-50, -20).
        panel->setContentSize(Size(100, 40));
        return panel;
    }
    // Handing n straight back makes the draw predictable and keeps it at the upper end of the
    // range.
    std::optional<int> random(int n) override {
        asked.push_back("random " + std::to_string(n));
        return n;
    }
    std::string text(double id, const std::vector<std::string>& args) override {
        // The id arrives as a double. Without the cast to int, 2368 would be written down as
        // "2368.000000" and no expected string would match.
        asked.push_back("text " + std::to_string(int(id)) + joined(args));
        return "text of " + std::to_string(int(id));
    }
    std::string translate(const std::string& text, const std::vector<std::string>& args) override {
        asked.push_back("translate " + text + joined(args));
        return "translated " + text;
    }
    std::optional<StyleSet> styleSet(const std::string& name) override {
        asked.push_back("style " + name);
        return StyleSet{};
    }
    void connectionNotice(int code) override { asked.push_back("notice " + std::to_string(code)); }

  private:
    // Puts a space before each argument: {"a", "b"} gives " a b", and an empty list gives nothing,
    // so a question without arguments has no trailing space.
    static std::string joined(const std::vector<std::string>& args) {
        std::string s;
        for (const auto& a : args)
            s += " " + a;
        return s;
    }
};

class GameServicesTest : public FrameworkTest {
  protected:
    // Shows a scene but installs no game; each test first chooses between the recording game and
    // none.
    void SetUp() override {
        scene = display::newScene("Services");
        app.show(scene);
    }
    // Closes the alerts and the loading layer a test may have left open, so that they do not reach
    // into the next one.
    void TearDown() override {
        MUIAlter::hideAll();
        MUILoading::hide();
    }
    // Looks for the whole string at any place in the list, so other questions before or after it
    // do not matter.
    bool wasAsked(const std::string& question) const {
        return std::find(game->asked.begin(), game->asked.end(), question) != game->asked.end();
    }
    std::shared_ptr<RecordingGame> game = std::make_shared<RecordingGame>();
    ScenePtr scene;
};

TEST_F(GameServicesTest, TheFrameworkAsksTheInstalledGame) {
    GameServices::setInstance(game);

    auto window = std::make_shared<BaseWindow>();
    auto panel = window->addJson("Pause_Panel");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(wasAsked("panel Pause_Panel"));
    EXPECT_EQ(panel->getPosition(), Vec2(-50, -20)); // centred on the window by the framework

    EXPECT_EQ(display::loadLanguage(2368, {"a", "b"}), "text of 2368");
    EXPECT_TRUE(wasAsked("text 2368 a b"));
    EXPECT_EQ(display::trans("##100"), "translated ##100");

    AlterInfo info;
    info.info = std::string("message");
    MUIAlter::show(info);
    EXPECT_TRUE(wasAsked("style alter"));

    // The game's generator picks the transition: its last draw is the table's last kind.
    ASSERT_TRUE(display::wrapSceneWithTransition(display::newScene("Next"), "RANDOM", 0.5f));
    // The framework passes the number of transition kinds as n, so the expected text follows the
    // table when a kind is added.
    EXPECT_TRUE(wasAsked("random " + std::to_string(display::SCENE_TRANSITIONS().size())));

    display::showLoading();
    // Half a second beyond the time-out leaves no doubt about the frame on which it falls.
    app.stepSeconds(MUILoading::TIMEOUT + 0.5);
    EXPECT_TRUE(wasAsked("notice " + std::to_string(MUILoading::TIMEOUT_NOTICE)));
}

TEST_F(GameServicesTest, WithoutAGameTheFrameworkRunsOnEmptyAnswers) {
    GameServices::setInstance(nullptr);

    auto window = std::make_shared<BaseWindow>();
    EXPECT_EQ(window->addJson("Pause_Panel"), nullptr);
    EXPECT_EQ(window->getChildrenCount(), 1u); // its mask only
    EXPECT_EQ(display::loadLanguage(2368), "");
    // Without a translation the text itself comes back, marked or plain, whereas loadLanguage has
    // just a number to go on and gives an empty string.
    EXPECT_EQ(display::trans("##100"), "##100");
    EXPECT_EQ(display::trans("plain"), "plain");

    AlterInfo info;
    info.info = std::string("message");
    MUIAlter::show(info);
    // An alert for which no style set is found is still opened and put on the stack.
    EXPECT_EQ(MUIAlter::getStack().size(), 1u);
    // With no game to draw a number, "RANDOM" must still yield a scene.
    EXPECT_TRUE(display::wrapSceneWithTransition(display::newScene("Next"), "RANDOM", 0.5f));

    display::showLoading();
    app.stepSeconds(MUILoading::TIMEOUT + 0.5);
    EXPECT_FALSE(MUILoading::current()); // the time-out still closes the layer
}

} // namespace
