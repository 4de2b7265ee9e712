// The exit confirmation: a key release asks the native side, which lets the player confirm or cancel.
#include "src/framework/api/EventKeyBoard.h"
#include "common/ExitRecordingCashier.h"
#include "common/FrameworkFixture.h"
#include "src/framework/display.h"
#include "src/framework/mComponent/MUIAlter.h"

namespace {

// Sends key events through the director and follows the exit question from the native side to the
// alert and its callback. The fixture installs a recording cashier, replaces the end of the engine
// with an entry in the same call list, and attaches the key listener to a shown scene. A test
// releases the key, lets the cashier answer, and then calls the alert's callback as a button
// would. Since the calls share one list, their order can be checked as well as their number.
class EventKeyBoardTest : public testing_support::FrameworkTest {
  protected:
    EventKeyBoardTest() {
        native::Cashier::setInstance(cashier);
        EventKeyBoard::setEngineEnd([this] { cashier->calls.push_back("end"); });
        scene = display::newScene("KeyHost");
        app.show(scene);
        EventKeyBoard::extend(scene.get());
    }
    // The end function captures this fixture, so it has to be taken out before the fixture is
    // gone.
    ~EventKeyBoardTest() override {
        MUIAlter::hideAll();
        EventKeyBoard::setEngineEnd({});
        native::Cashier::setInstance(nullptr);
    }
    // Walks through press, release and native answer, checking after each that nothing has come
    // too early. Returns the top alert, or null when none was opened, so callers assert on it
    // before use.
    MUIAlterPtr releaseKeyAndAnswer() {
        app.director().getEventDispatcher().dispatchKey(engine::KeyCode::Back, true);
        EXPECT_TRUE(cashier->calls.empty()) << "only a release counts";
        app.director().getEventDispatcher().dispatchKey(engine::KeyCode::Back, false);
        EXPECT_TRUE(MUIAlter::getStack().empty()) << "the alert waits for the native answer";
        EXPECT_TRUE(cashier->answerExit());
        auto stack = MUIAlter::getStack();
        return stack.empty() ? nullptr : stack.back();
    }
    std::shared_ptr<testing_support::ExitRecordingCashier> cashier =
        std::make_shared<testing_support::ExitRecordingCashier>();
    engine::ScenePtr scene;
};

TEST_F(EventKeyBoardTest, ConfirmingReleasesTheNativeSideThenEnds) {
    auto alert = releaseKeyAndAnswer();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alterinfo.title, std::optional<std::string>(EventKeyBoard::TITLE));
    EXPECT_EQ(std::get<std::string>(alert->alterinfo.info), EventKeyBoard::MESSAGE);
    EXPECT_EQ(alert->alterinfo.flag, 3);
    EXPECT_TRUE(alert->alterinfo.nottouchclose);
    ASSERT_NE(alert->alterinfo.callback, nullptr);
    alert->alterinfo.callback(FLAG_OK);
    // "exit" was written by the key release; confirming adds the other two, and the native side
    // must let go before the engine ends.
    EXPECT_EQ(cashier->calls, (std::vector<std::string>{"exit", "releaseResource", "end"}));
}

TEST_F(EventKeyBoardTest, CancellingOnlyClosesTheAlert) {
    auto alert = releaseKeyAndAnswer();
    ASSERT_NE(alert, nullptr);
    alert->alterinfo.callback(FLAG_NO);
    // The single entry is from the key release: cancelling reaches neither the native release nor
    // the end.
    EXPECT_EQ(cashier->calls, (std::vector<std::string>{"exit"}));
}

TEST_F(EventKeyBoardTest, RepeatedReleasesShowOneAlertAtATime) {
    auto alert = releaseKeyAndAnswer();
    ASSERT_NE(alert, nullptr);
    // Two more rounds of release and answer while the alert is open must not stack a second one on
    // it.
    for (int i = 0; i < 2; ++i) {
        app.director().getEventDispatcher().dispatchKey(engine::KeyCode::Back, false);
        cashier->answerExit();
    }
    EXPECT_EQ(MUIAlter::getStack().size(), 1u);
    MUIAlter::hide(); // answered: the next release asks again
    // Half a second of frames lets the closing alert leave the stack before the next release.
    app.step(30);
    ASSERT_TRUE(MUIAlter::getStack().empty());
    app.director().getEventDispatcher().dispatchKey(engine::KeyCode::Back, false);
    cashier->answerExit();
    EXPECT_EQ(MUIAlter::getStack().size(), 1u);
}

} // namespace
