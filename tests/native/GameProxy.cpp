// Native commands go to the platform's native side: the Java bridge on Android, Cashier on iOS and
// on desktop builds.
#include "native/GameProxy.h"

#include "engine/base/Platform.h"
#include "native/Cashier.h"
#include "native/JniHelperManager.h"
#include "native/NativeLog.h"
#include "native/NativeTestUtil.h"

#include <gtest/gtest.h>

using native::JniHelperManager;

namespace {

/// A shell that records the commands it gets.
struct RecordingCashier : native::Cashier {
    // Code and value of each command, in the order they came.
    std::vector<std::pair<std::string, std::string>> commands;
    // This and the other empty overrides leave no trace, and their callbacks are never called;
    // only gameProxy() records.
    void pay(int, int, PayCallback) override {}
    void screenshot(const std::string&, ShareDone) override {}
    void gameProxy(const std::string& code, const std::string& value) override {
        commands.emplace_back(code, value);
    }
    void exit(std::function<void()>) override {}
    void releaseResource() override {}
    void logout() override {}
};

// Puts a recorder at both ends a command can reach: cashier_ for the shell and java_ for the Java
// bridge, with logs_ catching the native log lines. A test picks the platform, sends a command and
// sees which recorder got it.
class GameProxyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Drops a bridge left from before, so that the registration below goes to the one
        // getInstance() gives from here on.
        JniHelperManager::setInstance(nullptr);
        native::Cashier::setInstance(cashier_);
        native::setLogSink([this](const std::string& l) { logs_.push_back(l); });
        // Stands in for the Java method. The bridge finds it by class, method name and signature
        // together, and the handler keeps the arguments of each call.
        JniHelperManager::getInstance().registerStaticMethod(
            JniHelperManager::CLASS_NAME, "gameProxy", JniHelperManager::GAME_PROXY_SIGNATURE,
            [this](const std::vector<std::string>& args) { java_.push_back(args); });
    }
    // The bridge handler and the log sink capture this fixture, so both must be taken out before
    // it is destroyed. Clearing the platform override keeps the choice from reaching later tests.
    void TearDown() override {
        engine::clearTargetPlatformOverride();
        native::Cashier::setInstance(nullptr);
        JniHelperManager::setInstance(nullptr);
        native::setLogSink({});
    }
    std::shared_ptr<RecordingCashier> cashier_ = std::make_shared<RecordingCashier>();
    std::vector<std::vector<std::string>> java_;
    std::vector<std::string> logs_;
};

} // namespace

TEST_F(GameProxyTest, EachPlatformSendsTheCommandToItsOwnSide) {
    struct Case {
        engine::Platform platform;
        size_t java, cashier, logs;
    };
    // Each row gives the calls expected on the Java side, in the cashier and in the log. Only
    // Android goes to Java; the other three go to the cashier, and none of them logs.
    for (auto c : {Case{engine::Platform::Android, 1, 0, 0}, Case{engine::Platform::IOS, 0, 1, 0},
                   Case{engine::Platform::Windows, 0, 1, 0}, Case{engine::Platform::Linux, 0, 1, 0}}) {
        SCOPED_TRACE(int(c.platform));
        // The expected counts are for one command, so what the last platform left is cleared
        // first.
        java_.clear();
        cashier_->commands.clear();
        logs_.clear();
        engine::setTargetPlatformOverride(c.platform);
        native::dispatchGameProxy("JNI_SAVESCORE", "12345");
        EXPECT_EQ(java_.size(), c.java);
        EXPECT_EQ(cashier_->commands.size(), c.cashier);
        EXPECT_EQ(logs_.size(), c.logs);
        if (c.java) {
            EXPECT_EQ(java_[0], (std::vector<std::string>{"JNI_SAVESCORE", "12345"}));
        }
        if (c.cashier) {
            EXPECT_EQ(cashier_->commands[0], (std::pair<std::string, std::string>{"JNI_SAVESCORE", "12345"}));
        }
        if (c.logs) {
            EXPECT_NE(logs_[0].find("JNI_SAVESCORE"), std::string::npos);
        }
    }
}

TEST_F(GameProxyTest, TheBridgeCallsByClassMethodAndSignatureAndRecordsEveryCall) {
    engine::setTargetPlatformOverride(engine::Platform::Android);
    // Two commands, so that calls[1] below is the second one. Its empty value must still arrive as
    // a second argument and not be left out.
    native::dispatchGameProxy("JNI_TRACKERSCREEN", "BeginScene");
    native::dispatchGameProxy("JNI_SHOWRANK", "");
    auto& calls = JniHelperManager::getInstance().getCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].className, JniHelperManager::CLASS_NAME);
    EXPECT_EQ(calls[1].method, "gameProxy");
    // Written out in full instead of using the constant, so a change to the constant shows here:
    // two Java strings in, nothing returned.
    EXPECT_EQ(calls[1].signature, "(Ljava/lang/String;Ljava/lang/String;)V");
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{"JNI_SHOWRANK", ""}));
    EXPECT_TRUE(calls[1].handled);

    native_test::Warnings warnings;
    auto& bridge = JniHelperManager::getInstance();
    // Each of these three calls is wrong in one way: too few arguments, another signature, another
    // class. Each must return false and warn, and java_ stays at the two calls made before.
    EXPECT_FALSE(bridge.callStaticMethod(JniHelperManager::CLASS_NAME, "gameProxy", {"only one"},
                                         JniHelperManager::GAME_PROXY_SIGNATURE));
    EXPECT_FALSE(bridge.callStaticMethod(JniHelperManager::CLASS_NAME, "gameProxy", {"a", "b"},
                                         "(Ljava/lang/String;I)V"));
    EXPECT_FALSE(bridge.callStaticMethod("org/other/Helper", "gameProxy", {"a", "b"},
                                         JniHelperManager::GAME_PROXY_SIGNATURE));
    EXPECT_EQ(warnings.lines().size(), 3u);
    EXPECT_EQ(java_.size(), 2u);

    // With nothing registered the command is lost with a warning, and the game goes on.
    bridge.clear();
    native::dispatchGameProxy("JNI_SHOWRANK", "");
    // The count runs over the whole life of `warnings`, so it takes in the mismatched calls above
    // as well as this last command.
    EXPECT_EQ(warnings.count("no static method"), 2);
}
