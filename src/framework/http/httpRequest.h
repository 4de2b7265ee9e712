// HTTP GET requests through one shared native HTTP client.
#pragma once

#include "native/HttpUtils.h"

#include <functional>
#include <memory>
#include <string>

/// The shared HTTP client: made on first use, dropped by close. Answers come on the game thread.
class httpRequest {
  public:
    httpRequest() = delete;
    /// Receives the body of a successful answer.
    using Callback = std::function<void(const std::string& data)>;
    /// Called, without arguments, after a failure has been logged.
    using ErrorCallback = std::function<void()>;

    /// Sends a GET for url; the callback gets the answer's data, or the failure is logged at the
    /// error level and errorcallback is called.
    static void request(const std::string& url, Callback callback = {}, ErrorCallback errorcallback = {});
    /// Closes and drops the client; requests still on their way get no answer.
    static void close();
    /// True while a client exists.
    static bool isOpen() { return client() != nullptr; }

  private:
    static std::unique_ptr<native::HttpUtils>& client();
};
