// One client for the whole program, so its connection limits and time-outs apply to every request.
#include "src/framework/http/httpRequest.h"

#include "src/framework/debug/debug.h"

// Sends GET requests through one client made on demand; request, close and isOpen share it through
// this reference, so a request after close makes a new one.
std::unique_ptr<native::HttpUtils>& httpRequest::client() {
    static std::unique_ptr<native::HttpUtils> c;
    return c;
}

void httpRequest::request(const std::string& url, Callback callback, ErrorCallback errorcallback) {
    if (!client()) client() = std::make_unique<native::HttpUtils>();
    // Both lambdas hold copies of the callbacks, so these outlive this call.
    client()->sendGet(
        url,
        [callback](const std::string& data) {
            // Calling an empty std::function throws, so the default is tested first.
            if (callback) callback(data);
        },
        [errorcallback](int code, const std::string& message) {
            ASSERT("http access error >\n error code : " + std::to_string(code) +
                       " \n error message : " + message,
                   DEBUG_ERROR);
            if (errorcallback) errorcallback();
        });
}

void httpRequest::close() {
    if (!client()) return;
    client()->close();
    client().reset();
}
