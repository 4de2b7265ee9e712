// A shell service for tests whose store answers only when the test says so, as a real store answers
// some time after the purchase was asked for.
#pragma once

#include "native/Cashier.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

/// Keeps every purchase request until the test answers it.
class StoreCashier : public native::Cashier {
  public:
    /// One purchase asked for.
    struct Request {
        int pack;
        int amount;
        PayCallback callback;
    };
    std::vector<Request> requests;                             ///< purchases asked and not yet answered
    std::vector<std::pair<std::string, std::string>> commands; ///< every native command (code, value)

    /// Keeps the request; the callback comes with answer().
    void pay(int pack, int amount, PayCallback callback) override {
        requests.push_back({pack, amount, std::move(callback)});
    }
    /// Answers the oldest open purchase with a result code; false when none is open.
    bool answer(int result) {
        if (requests.empty()) return false;
        PayCallback cb = std::move(requests.front().callback);
        requests.erase(requests.begin());
        if (cb) cb(result);
        return true;
    }
    /// Records the native command.
    void gameProxy(const std::string& code, const std::string& value) override {
        commands.emplace_back(code, value);
    }
    /// The rest of the shell does nothing here.
    void screenshot(const std::string&, ShareDone) override {}
    void exit(std::function<void()>) override {}
    void releaseResource() override {}
    void logout() override {}
};

} // namespace testing_support
