// The page's toolkit: web pages open in a new tab, images through the texture cache.
#pragma once

#include "native/ImageLoadingToolkit.h"

namespace native::web {

/// Opens only http and https addresses, each in a new tab with no access back to the game's page;
/// images load as on the desktop.
class WebNoticeToolkit : public ImageLoadingToolkit {
  public:
    void openUrl(const std::string& url) override;
};

} // namespace native::web
