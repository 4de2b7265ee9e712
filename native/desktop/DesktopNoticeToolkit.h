// The desktop toolkit: web pages through the desktop's opener, images through the texture cache.
#pragma once

#include "native/ImageLoadingToolkit.h"

#include <memory>
#include <string>

namespace native::desktop {

/// Opens only http and https addresses, with the opener program started directly (no shell).
class DesktopNoticeToolkit : public ImageLoadingToolkit {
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

    /// The process id of the last opener started (0 when none was).
    int getLastOpenerPid() const { return lastPid_; }

  private:
    std::string opener_;
    int lastPid_ = 0;
    /// Lives as long as the toolkit: an opener's reaper passes a failure on only while it does.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace native::desktop
