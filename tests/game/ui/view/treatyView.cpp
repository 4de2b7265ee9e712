// The terms view: the full terms open outside with the view staying, agreeing ends the new-player
// mark and closes it, and nothing else does.
#include "src/ui/view/treatyView.h"

#include "common/ShownMessage.h"
#include "game/ui/scene/login/TitleFixture.h"
#include "src/app/data/play.h"
#include "src/gameLinks.h"

using namespace engine;
using testing_support::TitleTest;

namespace {

// Shows a treatyView over a bare scene, taps its buttons and checks the new-player mark, the
// addresses asked for and whether the panel is still up. The toolkit records each address in urls
// and keeps a failure callback, which a test can call itself to act out a page that did not open.
// SetUp shows the scene first, then the view, and steps the app before a test taps anything.
class TreatyViewTest : public TitleTest {
  protected:
    void SetUp() override {
        scene = showBareScene();
        view = std::make_shared<treatyView>();
        view->show();
        app.step(POP_FRAMES);
    }
    ScenePtr scene;
    std::shared_ptr<treatyView> view;
};

TEST_F(TreatyViewTest, TheFullTermsOpenOutsideAndTheViewStays) {
    ASSERT_TRUE(Player->isNewPlayer());
    tapWidget(view->basepanel.get(), "btn_lookgy");
    app.step(10);
    EXPECT_EQ(toolkit->urls, std::vector<std::string>{links::TERMS});
    EXPECT_TRUE(view->basepanel->getParent());
    // A tap near the corner, meant for the backdrop and not for a button.
    app.tap(20, 20);
    app.step(10);
    EXPECT_TRUE(view->basepanel->getParent()) << "the backdrop does not close it";
    EXPECT_TRUE(Player->isNewPlayer());
}

TEST_F(TreatyViewTest, TermsThatCannotBeOpenedAreToldWithTheirAddress) {
    tapWidget(view->basepanel.get(), "btn_lookgy");
    app.step(20);
    // No failure was reported for this first tap, so no message may appear.
    EXPECT_EQ(testing_support::messageCount(), 0u) << "a page that opened needs no word";
    for (const char* lang : {"jp", "en"}) {
        SCOPED_TRACE(lang);
        // The language is set before the tap and the failure, so the message that follows has to
        // be in it.
        Player->setlanguage(lang);
        tapWidget(view->basepanel.get(), "btn_lookgy");
        ASSERT_TRUE(toolkit->failures.back());
        // Calls the callback kept for the latest tap. The reason passed here is not looked for in
        // the message; the address and the phrase in the player's language are.
        toolkit->failures.back()("xdg-open exited with code 3");
        app.step(20);
        const std::string shown = testing_support::newestMessage();
        EXPECT_NE(shown.find(links::TERMS), std::string::npos) << shown;
        EXPECT_NE(shown.find(std::string(lang) == "jp" ? "ページを開けませんでした" : "could not be opened"),
                  std::string::npos)
            << shown;
        EXPECT_TRUE(testing_support::newestMessageFitsTheScreen());
    }
    EXPECT_TRUE(view->basepanel->getParent());
    EXPECT_TRUE(Player->isNewPlayer());
}

TEST_F(TreatyViewTest, AgreeingEndsTheFirstRunAndCloses) {
    tapWidget(view->basepanel.get(), "btn_ok");
    // Checked before any frame is stepped: the mark ends with the press itself, while the panel
    // leaves during the frames after it.
    EXPECT_FALSE(Player->isNewPlayer());
    app.step(8);
    EXPECT_FALSE(view->basepanel->getParent());
    EXPECT_TRUE(toolkit->urls.empty());
}

} // namespace
