// The page's toolkit: web pages open in a new tab, images through the texture cache.
#pragma once

#include "native/ImageLoadingToolkit.h"

namespace native::web {

/// Opens only http and https addresses, each in a new tab with no access back to the game's page;
/// images load as on the desktop.
class WebNoticeToolkit : public ImageLoadingToolkit {
  public:
    using NoticeToolkit::openUrl;
    /// A refused address, or a browser that would not open the tab, fails on the next frame.
    void openUrl(const std::string& url, OpenFailed failed) override;
};

} // namespace native::web
