// The desktop toolkit: web pages through the desktop's opener, images through the texture cache.
#pragma once

#include "native/NoticeToolkit.h"

#include <map>
#include <memory>
#include <string>

namespace native::desktop {

/// Opens only http and https addresses, with the opener program started directly (no shell).
/// Images are decoded on the texture cache's worker; results reach the handler in request order.
class DesktopNoticeToolkit : public NoticeToolkit {
  public:
    /// `opener` is the program given the address (looked up on PATH).
    explicit DesktopNoticeToolkit(std::string opener = "xdg-open");

    using NoticeToolkit::openUrl;
    /// A refused address or an opener that cannot be started fails on the next frame; an opener that
    /// exits with an error within OPENER_GRACE seconds fails when it exits (a later exit is the
    /// browser's own, run in the foreground by the opener, and not the page's failure).
    void openUrl(const std::string& url, OpenFailed failed) override;
    /// Seconds in which an opener's error exit still counts as the page not opened.
    static constexpr int OPENER_GRACE = 10;
    void setAsyncHandler(AsyncHandler handler) override;
    void addImageAsync(const std::string& path) override;
    void destoryAsycHandler() override;

    /// Requests whose results have not reached the handler yet.
    size_t getPendingCount() const;
    /// The process id of the last opener started (0 when none was).
    int getLastOpenerPid() const { return lastPid_; }

  private:
    struct State {
        AsyncHandler handler;
        uint64_t generation = 0;
        uint64_t nextRequest = 0;
        uint64_t nextDelivery = 0;
        std::map<uint64_t, engine::TexturePtr> ready;
    };
    std::string opener_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    int lastPid_ = 0;
};

} // namespace native::desktop
