// A shell service for tests: records the leaving-the-app calls in order and holds the exit callback
// until the test answers for the native side.
#pragma once

#include "native/Cashier.h"

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

/// Remembers exit, releaseResource and logout in the order asked; buys nothing.
class ExitRecordingCashier : public native::Cashier {
  public:
    std::vector<std::string> calls;    ///< "exit", "releaseResource", "logout", oldest first
    std::function<void()> pendingExit; ///< the callback of the last exit, until answered

    void pay(int, int, PayCallback callback) override {
        if (callback) callback(0);
    }
    void screenshot(const std::string&, ShareDone) override {}
    void gameProxy(const std::string&, const std::string&) override {}
    void exit(std::function<void()> callback) override {
        calls.push_back("exit");
        pendingExit = std::move(callback);
    }
    void releaseResource() override { calls.push_back("releaseResource"); }
    void logout() override { calls.push_back("logout"); }
    /// Calls the exit callback as the native side would; false when none waits.
    bool answerExit() {
        if (!pendingExit) return false;
        auto cb = std::move(pendingExit);
        pendingExit = nullptr;
        cb();
        return true;
    }
};

} // namespace testing_support
