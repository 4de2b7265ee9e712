// One multi handle per client: requests added from the game thread wake the worker's poll.
#include "native/desktop/CurlHttpBackend.h"

#include <curl/curl.h>

#include <cstring>

namespace native::desktop {

// Runs HTTP GETs on one worker thread, which alone drives the transfers. get() queues a Request
// and wakes the worker; run() takes the queue, start() gives each Request an easy handle and files
// it in active_, and finish() takes it out again and calls ok or error, still on the worker
// thread. The mutex guards only incoming_ and stop_; active_ needs none, as no other thread uses
// it while the worker runs. Requests that are unfinished when the worker sees stop_ are dropped
// without a callback.
struct CurlHttpBackend::Request {
    std::string url;
    HttpUtils::SuccessCallback ok;
    HttpUtils::ErrorCallback error;
    CURL* easy = nullptr;
    std::string body;
    char errbuf[CURL_ERROR_SIZE] = {};
};

namespace {
std::once_flag g_curlInit;

// libcurl hands the body over in pieces, so each is appended; returning any count other than size
// * n would make it abort the transfer.
size_t onData(char* data, size_t size, size_t n, void* user) {
    static_cast<std::string*>(user)->append(data, size * n);
    return size * n;
}

// Sorts only transfers that failed. A 404 is a completed transfer, so finish() reports that status
// itself; too many redirects fall to the default.
int errorCodeFor(CURLcode rc) {
    switch (rc) {
    case CURLE_OPERATION_TIMEDOUT:
        return HttpUtils::ERROR_TIMEOUT;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return HttpUtils::ERROR_CONNECT;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return HttpUtils::ERROR_BAD_URL;
    default:
        return HttpUtils::ERROR_NETWORK;
    }
}
} // namespace

CurlHttpBackend::CurlHttpBackend(const HttpUtils::Options& options) : options_(options) {
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    // The worker reads multi_ without the lock, so the handle has to be made before the thread
    // starts.
    worker_ = std::thread([this] { run(); });
}

CurlHttpBackend::~CurlHttpBackend() {
    close();
}

void CurlHttpBackend::get(const std::string& url, HttpUtils::SuccessCallback ok,
                          HttpUtils::ErrorCallback error) {
    auto r = std::make_unique<Request>();
    r->url = url;
    r->ok = std::move(ok);
    r->error = std::move(error);
    {
        std::lock_guard lock(mutex_);
        if (stop_) return;
        incoming_.push_back(std::move(r));
    }
    curl_multi_wakeup(multi_);
}

// Must not be called from a request's callback on the worker thread, because it joins that thread.
// A repeated call, such as the destructor's after an explicit close, finds the worker already
// joined and returns.
void CurlHttpBackend::close() {
    {
        std::lock_guard lock(mutex_);
        if (stop_ && !worker_.joinable()) return;
        stop_ = true;
    }
    if (multi_) curl_multi_wakeup(multi_);
    if (worker_.joinable()) worker_.join();
    if (multi_) {
        curl_multi_cleanup(multi_);
        multi_ = nullptr;
    }
}

void CurlHttpBackend::start(std::unique_ptr<Request> r) {
    CURL* e = curl_easy_init();
    if (!e) {
        if (r->error) r->error(HttpUtils::ERROR_NETWORK, "could not start a transfer");
        return;
    }
    r->easy = e;
    curl_easy_setopt(e, CURLOPT_URL, r->url.c_str());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
    // libcurl keeps this address and that of errbuf; both stay valid when r moves into active_,
    // since only the pointer moves, not the Request.
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &r->body);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r->errbuf);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // The options count in seconds and libcurl in milliseconds: 2.5 becomes 2500.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(options_.connectTimeout * 1000));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(options_.totalTimeout * 1000));
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "pippalo/" PIPPALO_VERSION);
    curl_easy_setopt(e, CURLOPT_PRIVATE, r.get());
    curl_multi_add_handle(multi_, e);
    active_[e] = std::move(r);
}

void CurlHttpBackend::finish(void* easy, int result) {
    auto it = active_.find(easy);
    if (it == active_.end()) return;
    std::unique_ptr<Request> r = std::move(it->second);
    active_.erase(it);
    curl_multi_remove_handle(multi_, easy);
    auto rc = CURLcode(result);
    if (rc == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(r->easy, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_cleanup(r->easy);
        if (status >= 200 && status < 300) {
            if (r->ok) r->ok(r->body);
        } else if (r->error) {
            r->error(int(status), "HTTP status " + std::to_string(status) + " from " + r->url);
        }
        return;
    }
    // errbuf starts zeroed, so an empty first character means libcurl left no detail and the
    // general text for the code is used.
    std::string message = r->errbuf[0] ? std::string(r->errbuf) : std::string(curl_easy_strerror(rc));
    curl_easy_cleanup(r->easy);
    if (r->error) r->error(errorCodeFor(rc), message + " (" + r->url + ")");
}

void CurlHttpBackend::run() {
    for (;;) {
        std::vector<std::unique_ptr<Request>> fresh;
        {
            std::lock_guard lock(mutex_);
            if (stop_) break;
            fresh.swap(incoming_);
        }
        for (auto& r : fresh)
            start(std::move(r));
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        // The handle and result are passed by value because msg is no longer valid once finish()
        // removes the handle.
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left))
            if (msg->msg == CURLMSG_DONE) finish(msg->easy_handle, msg->data.result);
        // Sleeps up to a second unless a transfer has activity or get() or close() wakes it; a
        // wakeup sent just before the poll still ends it at once.
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    // Closed: what is still under way ends without a callback.
    for (auto& [easy, r] : active_) {
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(r->easy);
    }
    active_.clear();
}

} // namespace native::desktop
