// The desktop shell services: purchases without and with the sandbox store, screenshots, exit.
#include "native/desktop/DesktopCashier.h"

#include "common/Headless.h"
#include "native/Clock.h"
#include "native/NativeLog.h"
#include "native/NativeTestUtil.h"
#include "native/Settings.h"

#include <gtest/gtest.h>

#include <fstream>

using native::desktop::DesktopCashier;

namespace {

// Fixture of the cashier tests. The log sink gathers every native log line in logs_, which
// logged() searches by substring, while app_ supplies the frames: an answer that comes later
// arrives only when a test calls app_.step(). The log sink, the settings and the clock outlive a
// single test, so TearDown puts all three back.
class DesktopCashierTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown has to replace it before logs_ is destroyed.
        native::setLogSink([this](const std::string& l) { logs_.push_back(l); });
    }
    void TearDown() override {
        native::setLogSink({});
        native::settings() = native::Settings{};
        native::Clock::getInstance().useSystemClock();
    }
    bool logged(const std::string& part) const {
        for (auto& l : logs_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    testing_support::Headless app_;
    std::vector<std::string> logs_;
};

} // namespace

TEST_F(DesktopCashierTest, WithoutAStoreNothingIsBoughtAndTheReasonIsLogged) {
    DesktopCashier cashier(false, nullptr);
    std::vector<int> results;
    cashier.pay(2, 88, [&](int r) { results.push_back(r); });
    EXPECT_TRUE(results.empty()) << "the answer comes on a later frame, never inside pay";
    app_.step(1);
    EXPECT_EQ(results, std::vector<int>{native::Cashier::PAY_UNAVAILABLE}) << "told apart from a refusal";
    EXPECT_TRUE(logged("no store"));
    // Another 120 frames show that the callback runs once and is not repeated.
    app_.step(120);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(DesktopCashierTest, TheSandboxStoreSellsTheAskedPackAfterOneSecond) {
    DesktopCashier cashier(true, nullptr);
    std::vector<int> results;
    cashier.pay(3, 88, [&](int r) { results.push_back(r); });
    // The factor 100 tells the two callbacks apart: a sale of pack 7 would show up as 700, while a
    // refusal stays 0.
    cashier.pay(7, 88, [&](int r) { results.push_back(r * 100); }); // no such pack
    // One frame is enough for the refusal of pack 7; the valid purchase, asked for first, is still
    // waiting.
    app_.step(1);
    EXPECT_EQ(results, std::vector<int>{0});
    // That makes 59 frames with no sale yet. The two that follow bring the total to 61, so the
    // sale has to land on frame 60 or 61.
    app_.step(58);
    EXPECT_EQ(results.size(), 1u);
    app_.step(2);
    EXPECT_EQ(results, (std::vector<int>{0, 3}));
    EXPECT_TRUE(logged("sandbox purchase"));
    app_.step(120);
    EXPECT_EQ(results.size(), 2u);
}

TEST_F(DesktopCashierTest, ScreenshotSavesADatedPngInThePicturesFolder) {
    native_test::TempDir dir;
    native::settings().picturesDir = dir.path();
    // A fixed time makes the file name predictable. This one falls on 14 or 15 November 2023
    // depending on the time zone, which is why the prefix checked below stops after the first
    // digit of the day.
    native::Clock::getInstance().startAt(1700000000);
    app_.step(1);
    DesktopCashier cashier(false, nullptr);
    std::vector<native::Cashier::ShareResult> told;
    auto tell = [&](const native::Cashier::ShareResult& r) { told.push_back(r); };
    // No frame is stepped between the two shots and the checks, so the share callback has to run
    // inside screenshot() itself, unlike the answer of pay().
    cashier.screenshot("I scored 1234!", tell);
    std::string first = cashier.getLastScreenshot();
    cashier.screenshot("again", tell);
    std::string second = cashier.getLastScreenshot();
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(told.size(), 2u) << "the game hears of every share";
    EXPECT_EQ(told[0].file, first);
    EXPECT_EQ(told[1].file, second);
    EXPECT_FALSE(told[0].copied) << "no window, no clipboard";
    // A result of 0 from rfind with start position 0 means that the path begins with this prefix.
    EXPECT_EQ(first.rfind(dir.path() + "/pippalo-2023111", 0), 0u) << first;
    EXPECT_TRUE(std::filesystem::exists(first));
    EXPECT_TRUE(std::filesystem::exists(second));
    EXPECT_NE(first, second) << "a second shot in the same second gets its own file";
    EXPECT_TRUE(logged("I scored 1234!"));
    EXPECT_TRUE(logged(first));
}

TEST_F(DesktopCashierTest, AShotThatCannotBeSavedIsToldWithoutAFile) {
    native_test::TempDir dir;
    // A folder that cannot be, as a file stands where it would go (root may write anywhere else).
    std::ofstream(dir.file("file")) << "x";
    native::settings().picturesDir = dir.file("file/folder");
    app_.step(1);
    DesktopCashier cashier(false, nullptr);
    std::vector<native::Cashier::ShareResult> told;
    cashier.screenshot("I scored 1234!", [&](const native::Cashier::ShareResult& r) { told.push_back(r); });
    // A failed save still calls back exactly once; the empty file name is what marks the failure.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].file, "");
    EXPECT_EQ(cashier.getLastScreenshot(), "");
}

// A name already taken by a dangling link is skipped: the shot never goes where the link points.
TEST_F(DesktopCashierTest, AScreenshotNeverWritesThroughALinkInItsPlace) {
    native_test::TempDir dir, elsewhere;
    native::settings().picturesDir = dir.path();
    native::Clock::getInstance().startAt(1700000000);
    app_.step(1);
    // The probe finds out which name this clock time yields, so that the link can be put under
    // exactly that name.
    DesktopCashier probe(false, nullptr);
    probe.screenshot("probe");
    std::string first = probe.getLastScreenshot();
    ASSERT_FALSE(first.empty());
    std::filesystem::remove(first);
    std::string target = elsewhere.file("planted.png");
    // The target does not exist, so std::filesystem::exists(first), which follows links, would
    // call the name free. Only a check of the link itself sees that it is taken.
    std::filesystem::create_symlink(target, first);

    DesktopCashier cashier(false, nullptr);
    cashier.screenshot("I scored 1234!");
    EXPECT_FALSE(std::filesystem::exists(target)) << "nothing was written through the link";
    std::string shot = cashier.getLastScreenshot();
    ASSERT_FALSE(shot.empty());
    EXPECT_NE(shot, first);
    // symlink_status does not follow links, so a link to a regular file would fail here too.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(shot)));
}

TEST_F(DesktopCashierTest, ExitCallsBackAtOnceAndReleaseRunsTheShellsRelease) {
    int released = 0, asked = 0;
    DesktopCashier cashier(false, [&] { ++released; });
    // No frame is stepped before the count is checked: the callback runs inside exit().
    cashier.exit([&] { ++asked; });
    EXPECT_EQ(asked, 1);
    cashier.releaseResource();
    EXPECT_EQ(released, 1);
    cashier.logout();
    EXPECT_TRUE(logged("logout"));
}
