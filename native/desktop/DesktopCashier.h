// The desktop shell services: no store behind purchases (or a sandbox store for trying the flow),
// screenshots saved to the pictures folder, leaving at once.
#pragma once

#include "native/Cashier.h"

#include <functional>
#include <string>

namespace native::desktop {

/// Shell services of the desktop build.
class DesktopCashier : public Cashier {
  public:
    /// How long the sandbox store takes to answer, in seconds of game time.
    static constexpr float SANDBOX_DELAY = 1.0f;

    /// With sandbox, purchases succeed after SANDBOX_DELAY; without, they answer 0 (nothing bought).
    /// `release` runs on releaseResource (the shell closes audio and the store there).
    DesktopCashier(bool sandbox, std::function<void()> release);

    void pay(int pack, int amount, PayCallback callback) override;
    using Cashier::screenshot;
    /// Saves the last frame as a dated PNG in the pictures folder, puts the text on the clipboard
    /// when there is a window, prints both, and tells `done` before it returns.
    void screenshot(const std::string& text, ShareDone done) override;
    /// The ranking commands go to the local ranking (DesktopRanking.h); the others are only logged.
    void gameProxy(const std::string& code, const std::string& value) override;
    /// Calls back at once: a desktop player who pressed the back key means it.
    void exit(std::function<void()> callback) override;
    void releaseResource() override;
    void logout() override;

    /// The file the last screenshot went to (empty when none was saved).
    const std::string& getLastScreenshot() const { return lastScreenshot_; }

  private:
    bool sandbox_;
    std::function<void()> release_;
    std::string lastScreenshot_;
};

} // namespace native::desktop
