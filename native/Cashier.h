// The app's shell services: purchases, sharing a screenshot, native commands, leaving the app.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace native {

/// Purchases and the other services of the app's shell.
class Cashier {
  public:
    /// Receives the result of a purchase: 1 to 3 names the pack bought, 0 or less means none
    /// (PAY_UNAVAILABLE: this build has no store at all).
    using PayCallback = std::function<void(int result)>;
    /// The purchase result of a build without a store, so the game can say so.
    static constexpr int PAY_UNAVAILABLE = -1;
    virtual ~Cashier() = default;
    /// The installed service (a null service that buys and shares nothing while none is installed).
    static Cashier* getInstance();
    /// Installs a service; null drops the current one.
    static void setInstance(std::shared_ptr<Cashier> cashier);

    /// Runs a store purchase of a pack outside the game; the callback is called once, on the game thread.
    virtual void pay(int pack, int amount, PayCallback callback) = 0;
    /// What a share did, for a shell that leaves telling the player to the game.
    struct ShareResult {
        std::string file;    ///< where the picture was saved; empty when it could not be
        bool copied = false; ///< whether the text went to the clipboard
    };
    /// Receives a share's result on the game thread.
    using ShareDone = std::function<void(const ShareResult&)>;

    /// Captures the screen and offers it for sharing with the text; `done` hears what became of it
    /// on a shell without a share sheet of its own (one with a sheet, which shows the player
    /// itself, never calls it).
    virtual void screenshot(const std::string& text, ShareDone done) = 0;
    /// Captures the screen and offers it for sharing with the text.
    void screenshot(const std::string& text) { screenshot(text, nullptr); }
    /// Receives a native command (code and value) on platforms whose commands go to the shell.
    virtual void gameProxy(const std::string& code, const std::string& value) = 0;
    /// Asked on a key release whether to leave; calls back when the game should ask the player.
    virtual void exit(std::function<void()> callback) = 0;
    /// Releases native resources before the app ends.
    virtual void releaseResource() = 0;
    /// Logs the player out of the shell's services.
    virtual void logout() = 0;
};

} // namespace native
