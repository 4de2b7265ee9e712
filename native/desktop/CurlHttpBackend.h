// The desktop HTTP backend: libcurl's multi interface driven by one worker thread per client.
#pragma once

#include "native/HttpUtils.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace native::desktop {

/// Runs any number of GETs at once on its worker thread; only http and https are spoken, redirects
/// included. Calls back from the worker thread (HttpUtils moves the calls to the game thread).
class CurlHttpBackend : public HttpUtils::Backend {
  public:
    explicit CurlHttpBackend(const HttpUtils::Options& options);
    ~CurlHttpBackend() override;
    void get(const std::string& url, HttpUtils::SuccessCallback ok, HttpUtils::ErrorCallback error) override;
    void close() override;

  private:
    struct Request;
    void run();
    void start(std::unique_ptr<Request> r);
    void finish(void* easy, int result);

    HttpUtils::Options options_;
    void* multi_ = nullptr;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Request>> incoming_;
    bool stop_ = false;
    std::map<void*, std::unique_ptr<Request>> active_;
    std::thread worker_;
};

} // namespace native::desktop
