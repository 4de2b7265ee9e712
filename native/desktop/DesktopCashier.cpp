// Purchase answers always arrive on the game thread and never inside the pay call, as a real store's
// would, so callers see the same order of events on every platform.
#include "native/desktop/DesktopCashier.h"

#include "engine/base/DurableFile.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/SdlRenderer.h"
#include "native/Clock.h"
#include "native/NativeLog.h"
#include "native/desktop/DesktopRanking.h"
#include "native/desktop/UserDirs.h"

#include <SDL.h>

#include <ctime>

namespace native::desktop {

// Answers the game's shell requests on the desktop. A purchase goes through the Director, as a
// posted task or a scheduled one, so its callback runs after pay() has returned; exit() instead
// calls back before returning. A screenshot is encoded by the renderer, written under an unused
// name and remembered in lastScreenshot_. Ranking commands are passed on, and releasing resources
// is left to the function given here.
DesktopCashier::DesktopCashier(bool sandbox, std::function<void()> release)
    : sandbox_(sandbox), release_(std::move(release)) {}

void DesktopCashier::pay(int pack, int amount, PayCallback callback) {
    auto* d = engine::Director::getInstance();
    if (!sandbox_) {
        log("pay pack " + std::to_string(pack) +
            ": this desktop build has no store, nothing bought "
            "(--sandbox-store tries the flow)");
        d->post([callback] {
            if (callback) callback(PAY_UNAVAILABLE);
        });
        return;
    }
    // The sandbox knows packs 1 to 3; pack 4, say, is answered with 0, which stands for nothing
    // bought.
    if (pack < 1 || pack > 3) {
        log("sandbox purchase refused: there is no pack " + std::to_string(pack));
        d->post([callback] {
            if (callback) callback(0);
        });
        return;
    }
    log("sandbox purchase of pack " + std::to_string(pack) + " (" + std::to_string(amount) + ") started");
    // The task captures copies of the callback and pack but not this, so it does not depend on the
    // cashier still being there when the delay ends.
    d->getScheduler().scheduleOnce(
        [callback, pack](float) {
            log("sandbox purchase: pack " + std::to_string(pack) + " bought");
            if (callback) callback(pack);
        },
        SANDBOX_DELAY);
}

void DesktopCashier::screenshot(const std::string& text, ShareDone done) {
    std::time_t t = std::time_t(Clock::getInstance().now());
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string dir = picturesDir();
    std::string base = dir + "/pippalo-" + stamp;

    // Each shot gets a new file: a name that is taken, even by a dangling link, is skipped, never
    // written through.
    lastScreenshot_.clear();
    auto* renderer = engine::Director::getInstance()->getRenderer();
    std::string png, error;
    std::string path = base + ".png";
    if (renderer && renderer->encodeScreenshot(png)) {
        engine::CreateResult r = engine::CreateResult::Exists;
        for (int n = 1; n < 10000 && r == engine::CreateResult::Exists; ++n) {
            path = n == 1 ? base + ".png" : base + "-" + std::to_string(n) + ".png";
            r = engine::createFileExclusively(path, png, error);
        }
        if (r == engine::CreateResult::Created) {
            lastScreenshot_ = path;
            log("screenshot saved to " + path);
        } else {
            log("screenshot: nothing could be saved to " + path + (error.empty() ? "" : ": " + error));
        }
    } else {
        log("screenshot: nothing could be saved to " + path);
    }
    ShareResult result;
    result.file = lastScreenshot_;
    if (dynamic_cast<engine::WindowRenderer*>(renderer)) {
        if (SDL_SetClipboardText(text.c_str()) == 0) {
            result.copied = true;
            log("share text copied to the clipboard");
        } else {
            engine::warn(std::string("could not copy the share text: ") + SDL_GetError());
        }
    }
    log("share text: " + text);
    if (done) done(result);
}

void DesktopCashier::gameProxy(const std::string& code, const std::string& value) {
    // A true result means the ranking has dealt with the code, so only codes it does not know
    // reach the log line.
    if (handleRankingCommand(code, value)) return;
    log("gameProxy " + code + " \"" + value + "\" (nothing on the desktop answers it)");
}

void DesktopCashier::exit(std::function<void()> callback) {
    if (callback) callback();
}

void DesktopCashier::releaseResource() {
    log("releasing native resources");
    if (release_) release_();
}

void DesktopCashier::logout() {
    log("logout: the desktop build has no account to log out of");
}

} // namespace native::desktop
