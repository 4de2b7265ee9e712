// The desktop toolkit: web pages through the desktop's opener, images through the texture cache.
#pragma once

#include "native/ImageLoadingToolkit.h"

#include <string>

namespace native::desktop {

/// Opens only http and https addresses, with the opener program started directly (no shell).
class DesktopNoticeToolkit : public ImageLoadingToolkit {
  public:
    /// `opener` is the program given the address (looked up on PATH).
    explicit DesktopNoticeToolkit(std::string opener = "xdg-open");

    void openUrl(const std::string& url) override;

    /// The process id of the last opener started (0 when none was).
    int getLastOpenerPid() const { return lastPid_; }

  private:
    std::string opener_;
    int lastPid_ = 0;
};

} // namespace native::desktop
