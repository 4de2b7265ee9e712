// The page's shell services: the desktop's store front and ranking, and sharing through the browser.
#pragma once

#include "native/desktop/DesktopCashier.h"

namespace native::web {

/// As the desktop's, but a screenshot is shared with the Web Share API (the PNG and the text) where
/// the browser has it (its sheet tells the player itself), and otherwise downloaded, with the text
/// copied to the clipboard, which `done` hears of.
class WebCashier : public desktop::DesktopCashier {
  public:
    using Cashier::screenshot;
    using DesktopCashier::DesktopCashier;
    void screenshot(const std::string& text, ShareDone done) override;
};

} // namespace native::web
