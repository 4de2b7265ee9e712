// The client facade: checks the address, then hands the request to the backend; every callback is
// moved onto the game thread here, so backends may answer from any thread.
#include "native/HttpUtils.h"

#include "engine/core/Director.h"
#include "native/ServiceSlot.h"

#include <cctype>
#include <mutex>

namespace native {

namespace {
std::mutex g_factoryMutex;
HttpUtils::BackendFactory g_factory;

// The prefix must be in lower case, because only the characters of s are lowered before comparing.
bool startsWithNoCase(const std::string& s, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

const NullServiceNotice kNoHttp{"no HTTP service installed: every request fails"};

/// Reaches nothing: every request fails at once with ERROR_NETWORK.
class NullHttpBackend : public HttpUtils::Backend {
  public:
    // Answers inside the call itself; sendGet's wrapper is what defers the callback to the game
    // thread.
    void get(const std::string&, HttpUtils::SuccessCallback, HttpUtils::ErrorCallback error) override {
        kNoHttp.notice();
        if (error) error(HttpUtils::ERROR_NETWORK, "no HTTP service is installed");
    }
    void close() override {}
};
} // namespace

void HttpUtils::setBackendFactory(BackendFactory factory) {
    std::lock_guard lock(g_factoryMutex);
    g_factory = std::move(factory);
}

HttpUtils::HttpUtils() : HttpUtils(Options{}) {}

HttpUtils::HttpUtils(const Options& options) {
    BackendFactory f;
    {
        // The factory is copied under the lock and run outside it, so a factory that calls
        // setBackendFactory does not deadlock.
        std::lock_guard lock(g_factoryMutex);
        f = g_factory;
    }
    backend_ = f ? f(options) : std::make_unique<NullHttpBackend>();
}

HttpUtils::~HttpUtils() {
    close();
}

bool HttpUtils::isHttpUrl(const std::string& url) {
    size_t schemeEnd;
    if (startsWithNoCase(url, "http://"))
        schemeEnd = 7;
    else if (startsWithNoCase(url, "https://"))
        schemeEnd = 8;
    else
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    size_t hostEnd = url.find_first_of("/?#", schemeEnd);
    std::string authority =
        url.substr(schemeEnd, hostEnd == std::string::npos ? std::string::npos : hostEnd - schemeEnd);
    size_t at = authority.rfind('@');
    std::string host = at == std::string::npos ? authority : authority.substr(at + 1);
    return !host.empty() && host[0] != ':';
}

void HttpUtils::sendGet(const std::string& url, SuccessCallback ok, ErrorCallback error) {
    // The callbacks share ownership of the flag and never capture this, so they may outlive the
    // client. The flag is read when the posted task runs, so a close after the answer arrived
    // still drops it.
    auto open = open_;
    auto fail = [error, open](int code, std::string message) {
        engine::Director::getInstance()->post([error, open, code, message] {
            if (*open && error) error(code, message);
        });
    };
    // This path skips the open flag, which close has already cleared and which would swallow the
    // error.
    if (!backend_) {
        // Nothing of a closed client is dropped silently: a late request is told why it failed.
        engine::Director::getInstance()->post([error] {
            if (error) error(ERROR_CLOSED, "the HTTP client was closed");
        });
        return;
    }
    if (!isHttpUrl(url)) return fail(ERROR_BAD_URL, "not an http or https address: " + url);
    backend_->get(
        url,
        [ok, open](const std::string& data) {
            engine::Director::getInstance()->post([ok, open, data] {
                if (*open && ok) ok(data);
            });
        },
        [fail](int code, const std::string& message) { fail(code, message); });
}

void HttpUtils::close() {
    // Makes a repeated close harmless, such as the destructor's after an explicit one.
    if (!backend_) return;
    *open_ = false;
    // The flag is already false here, so an answer racing with the shutdown is dropped.
    backend_->close();
    backend_.reset();
}

} // namespace native
