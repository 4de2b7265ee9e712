// The image half of a toolkit: images decoded by the engine's texture cache, handed over in request
// order; each platform adds how it opens a web page.
#pragma once

#include "native/NoticeToolkit.h"

#include <map>
#include <memory>

namespace native {

/// Images are decoded on the texture cache's worker; results reach the handler in request order.
class ImageLoadingToolkit : public NoticeToolkit {
  public:
    void setAsyncHandler(AsyncHandler handler) override;
    void addImageAsync(const std::string& path) override;
    void destoryAsycHandler() override;
    /// Requests whose results have not reached the handler yet.
    size_t getPendingCount() const;

  private:
    struct State {
        AsyncHandler handler;
        uint64_t generation = 0;
        uint64_t nextRequest = 0;
        uint64_t nextDelivery = 0;
        std::map<uint64_t, engine::TexturePtr> ready;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace native
