// Each request lives until the browser answers it; a request the backend has closed is dropped then,
// without a callback.
#include "native/web/FetchHttpBackend.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>
#endif

#include <cstring>

namespace native::web {

// Starts a browser fetch for each GET and turns its end into one call of ok or error. get puts a
// heap-allocated Request in the pending set and hands it to the fetch as userData; onSuccess or
// onError gets it back through finish. The set decides whether callbacks may still run: close
// empties it, and the weak pointer shows when the backend itself is gone. The Request is deleted
// by whichever handler the fetch ends in, not by close.
struct FetchHttpBackend::Request {
    HttpUtils::SuccessCallback ok;
    HttpUtils::ErrorCallback error;
    std::weak_ptr<std::set<Request*>> pending;
};

FetchHttpBackend::FetchHttpBackend(const HttpUtils::Options& options) : options_(options) {}

FetchHttpBackend::~FetchHttpBackend() {
    close();
}

#ifdef __EMSCRIPTEN__

namespace {

/// Takes the request out of the pending set; null (and the request gone) when the backend closed it.
FetchHttpBackend::Request* finish(emscripten_fetch_t* fetch) {
    auto* r = static_cast<FetchHttpBackend::Request*>(fetch->userData);
    auto pending = r->pending.lock();
    if (pending && pending->erase(r)) return r;
    delete r;
    return nullptr;
}

// The status and body are copied first because closing the fetch frees them. The request has left
// the pending set by then, so a callback that closes the backend does not clear the function being
// run.
void onSuccess(emscripten_fetch_t* fetch) {
    if (auto* r = finish(fetch)) {
        const int status = fetch->status;
        std::string body(fetch->data, size_t(fetch->numBytes));
        emscripten_fetch_close(fetch);
        if (status >= 200 && status < 300)
            r->ok(body);
        else
            r->error(status, "HTTP " + std::to_string(status));
        delete r;
        return;
    }
    emscripten_fetch_close(fetch);
}

void onError(emscripten_fetch_t* fetch) {
    if (auto* r = finish(fetch)) {
        const int status = fetch->status;
        // Read before the fetch is closed, which frees statusText. A status of 404 is reported as
        // "HTTP 404"; a status of 0 is a time-out only if the text says so, otherwise a failed
        // connection.
        const bool timedOut =
            fetch->readyState == 4 && status == 0 && std::strstr(fetch->statusText, "Timed");
        emscripten_fetch_close(fetch);
        if (status >= 300)
            r->error(status, "HTTP " + std::to_string(status));
        else if (timedOut)
            r->error(HttpUtils::ERROR_TIMEOUT, "the request took too long");
        else
            r->error(HttpUtils::ERROR_CONNECT, "the server could not be reached");
        delete r;
        return;
    }
    emscripten_fetch_close(fetch);
}

} // namespace

void FetchHttpBackend::get(const std::string& url, HttpUtils::SuccessCallback ok,
                           HttpUtils::ErrorCallback error) {
    auto* r = new Request{std::move(ok), std::move(error), pending_};
    // Must happen before the fetch starts, as finish treats a request that is not in the set as
    // closed.
    pending_->insert(r);
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // The limit is given in seconds and the fetch wants milliseconds: 30 becomes 30000.
    attr.timeoutMSecs = unsigned(options_.totalTimeout * 1000);
    attr.userData = r;
    attr.onsuccess = onSuccess;
    attr.onerror = onError;
    emscripten_fetch(&attr, url.c_str());
}

#else

// Here the error callback runs inside get, before it returns, and nothing enters the pending set.
void FetchHttpBackend::get(const std::string&, HttpUtils::SuccessCallback, HttpUtils::ErrorCallback error) {
    error(HttpUtils::ERROR_NETWORK, "Fetch exists only in a page");
}

#endif

void FetchHttpBackend::close() {
    // The fetches still running find their request closed and drop their answers.
    for (Request* r : *pending_) {
        // Releases what the callbacks hold right away; the Request stays allocated because its
        // fetch still points to it.
        r->ok = {};
        r->error = {};
    }
    pending_->clear();
}

} // namespace native::web
