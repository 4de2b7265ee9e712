// A shell service for tests: records share requests and native commands, buys nothing.
#pragma once

#include "native/Cashier.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

/// Remembers every screenshot share and every native command in the order asked.
class ShareRecordingCashier : public native::Cashier {
  public:
    std::vector<std::string> shares;                           ///< the text of every screenshot share
    std::vector<std::pair<std::string, std::string>> commands; ///< every native command (code, value)

    /// Buys nothing: the callback hears "no pack" at once.
    void pay(int, int, PayCallback callback) override {
        if (callback) callback(0);
    }
    /// What every share answers with (nothing when null, as a shell with its own share sheet).
    std::optional<ShareResult> answer;

    void screenshot(const std::string& text, ShareDone done) override {
        shares.push_back(text);
        if (done && answer) done(*answer);
    }
    void gameProxy(const std::string& code, const std::string& value) override {
        commands.emplace_back(code, value);
    }
    void exit(std::function<void()>) override {}
    void releaseResource() override {}
    void logout() override {}
};

} // namespace testing_support
