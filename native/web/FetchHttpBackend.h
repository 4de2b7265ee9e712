// HTTP in a page: GET through the browser's Fetch, answered on the page's one thread.
#pragma once

#include "native/HttpUtils.h"

#include <memory>
#include <set>

namespace native::web {

/// The same answers as the desktop's libcurl backend: the body of a 2xx answer, the status of any
/// other, ERROR_TIMEOUT past the total time limit and ERROR_CONNECT when nothing answered (a page
/// cannot tell a refused connection from a network that is down, or from a server that does not
/// allow this page to read it).
class FetchHttpBackend : public HttpUtils::Backend {
  public:
    explicit FetchHttpBackend(const HttpUtils::Options& options);
    ~FetchHttpBackend() override;
    void get(const std::string& url, HttpUtils::SuccessCallback ok, HttpUtils::ErrorCallback error) override;
    void close() override;

    struct Request;

  private:
    HttpUtils::Options options_;
    std::shared_ptr<std::set<Request*>> pending_ = std::make_shared<std::set<Request*>>();
};

} // namespace native::web
