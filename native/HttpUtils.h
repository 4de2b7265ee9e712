// An HTTP client: GET requests run in the background and answer on the game thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace native {

/// Made with new; each sendGet calls exactly one of its two callbacks on the game thread, unless the
/// client is closed first (then neither comes).
class HttpUtils {
  public:
    /// Receives the body of a successful (2xx) answer.
    using SuccessCallback = std::function<void(const std::string& data)>;
    /// Receives a failure: the HTTP status of a non-2xx answer, or one of the negative codes below.
    using ErrorCallback = std::function<void(int code, const std::string& message)>;

    /// Failures that have no HTTP status.
    static constexpr int ERROR_BAD_URL = -1; ///< not an http or https address
    static constexpr int ERROR_CONNECT = -2; ///< the host could not be reached
    static constexpr int ERROR_TIMEOUT = -3; ///< connecting or the whole request took too long
    static constexpr int ERROR_NETWORK = -4; ///< any other transfer failure
    static constexpr int ERROR_CLOSED = -5;  ///< sent on a client that was closed

    /// Time limits of a client, in seconds.
    struct Options {
        double connectTimeout = 10;
        double totalTimeout = 30;
    };

    /// What does the transfers; the desktop one runs libcurl on a worker thread.
    class Backend {
      public:
        virtual ~Backend() = default;
        /// Starts a GET of an http or https address; calls back from any thread, exactly once unless closed.
        virtual void get(const std::string& url, SuccessCallback ok, ErrorCallback error) = 0;
        /// Cancels what is pending (no callback for it) and ends the backend.
        virtual void close() = 0;
    };
    /// Makes the backend of every new client.
    using BackendFactory = std::function<std::unique_ptr<Backend>(const Options&)>;
    /// Installs the factory (the shell installs the desktop one); while none is installed every request
    /// fails with ERROR_NETWORK.
    static void setBackendFactory(BackendFactory factory);

    /// A client with the default time limits.
    HttpUtils();
    explicit HttpUtils(const Options& options);
    /// Closes the client.
    ~HttpUtils();
    HttpUtils(const HttpUtils&) = delete;
    HttpUtils& operator=(const HttpUtils&) = delete;

    /// Sends a GET; addresses other than http and https fail with ERROR_BAD_URL.
    void sendGet(const std::string& url, SuccessCallback ok, ErrorCallback error);
    /// Ends the client: pending requests are dropped without callbacks.
    void close();
    bool isClosed() const { return !backend_; }

    /// True for an absolute http or https address with a host and no blanks or control characters.
    static bool isHttpUrl(const std::string& url);

  private:
    std::unique_ptr<Backend> backend_;
    /// Cleared by close, so answers already on their way to the game thread are dropped.
    std::shared_ptr<std::atomic<bool>> open_ = std::make_shared<std::atomic<bool>>(true);
};

} // namespace native
