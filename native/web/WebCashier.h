// The page's shell services: the desktop's store front and ranking, and sharing through the browser.
#pragma once

#include "native/desktop/DesktopCashier.h"

namespace native::web {

/// As the desktop's, but a screenshot is shared with the Web Share API (the PNG and the text) where
/// the browser has it, and otherwise downloaded, with the text copied to the clipboard.
class WebCashier : public desktop::DesktopCashier {
  public:
    using DesktopCashier::DesktopCashier;
    void screenshot(const std::string& text) override;
};

} // namespace native::web
