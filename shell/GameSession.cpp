// Headless runs pass exactly 1/60 s per frame and draw only what someone looks at; window runs go
// through the engine's window loop at real time.
#include "shell/GameSession.h"

#include "engine/base/CallbackGuard.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/WindowLoop.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/WindowIcon.h"
#include "native/Clock.h"
#include "native/Settings.h"
#include "native/SoundManager.h"
#include "native/desktop/DesktopServices.h"
#include "native/desktop/SdlSoundManager.h"
#include "native/desktop/UserDirs.h"
#include "shell/AutoPlayer.h"
#include "shell/BackControl.h"
#include "shell/RankingViewHook.h"
#include "shell/ResourceRoot.h"
#include "shell/SceneRegistry.h"
#include "shell/ScriptRunner.h"
#include "shell/SystemMain.h"

#include <SDL.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <iostream>

namespace shell {

using namespace engine;

namespace {

constexpr double FRAME = 1.0 / 60.0;

std::atomic<bool> g_interrupted{false};
void onSignal(int) {
    g_interrupted = true;
}

bool explicitVideoDriver() {
    const char* v = std::getenv("SDL_VIDEODRIVER");
    return v && *v;
}

/// Why no window can be opened without even trying (trying prints noise of the display libraries).
std::string displayMissing() {
    if (explicitVideoDriver()) return "";
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wl || !*wl)) return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return "";
}

/// The signal handlers of a run, restored when it ends.
class SignalScope {
public:
    SignalScope() {
        g_interrupted = false;
        oldInt_ = std::signal(SIGINT, onSignal);
        oldTerm_ = std::signal(SIGTERM, onSignal);
    }
    ~SignalScope() {
        std::signal(SIGINT, oldInt_);
        std::signal(SIGTERM, oldTerm_);
    }

private:
    void (*oldInt_)(int) = nullptr;
    void (*oldTerm_)(int) = nullptr;
};

} // namespace

GameSession::GameSession(const Options& options, std::ostream& out, std::ostream& err)
    : o_(options), out_(out), err_(err) {
    native::Settings& s = native::settings();
    s = native::Settings{};
    s.debugTag = o_.debug;
    s.debugMem = o_.memReport;
    s.headless = o_.headless;
    // Headless runs have no sound device: SDL's silent driver still lets sounds load and play.
    if (o_.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    s.sandboxStore = o_.sandboxStore;
    s.dataDir = o_.dataDir;
    if (!o_.server.empty()) {
        size_t colon = o_.server.rfind(':');
        s.serverHost = o_.server.substr(0, colon);
        s.serverPort = std::atoi(o_.server.c_str() + colon + 1);
    }

    ResourceSearch assets = findResourceRoot();
    if (assets.root.empty()) {
        err_ << "pippalo: " << assets.error() << '\n';
        rc_ = 1;
        return;
    }

    Director* d = Director::getInstance();
    d->reset();
    if (o_.headless)
        d->setRenderer(createOffscreenRenderer(Size(640, float(o_.height))));
    else if (!openWindow()) {
        rc_ = 1;
        return;
    } else
        setWindowIcon(window_->window(), assets.root + "/res/images/app_icon.png");

    FileUtils& files = FileUtils::getInstance();
    files.reset();
    files.setResourceRoot(assets.root);
    files.setWritablePath(native::desktop::dataDir());
    if (o_.clock)
        native::Clock::getInstance().startAt(*o_.clock);
    else
        native::Clock::getInstance().useSystemClock();
    setCallbackErrorHandler([this](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            err_ << "pippalo: error in a callback: " << ex.what() << "\n";
        } catch (...) {
            err_ << "pippalo: error in a callback\n";
        }
    });
    native::desktop::installDesktopServices();
    installRankingView();
    servicesInstalled_ = true;
    SceneRegistry::getInstance().clear();
    try {
        runSystemMain();
    } catch (...) {
        // The system's trace handler has printed the error already.
        err_ << "pippalo: the game could not start\n";
        rc_ = 1;
        return;
    }
    if (o_.autoplay) player_ = std::make_unique<AutoPlayer>(out_, AutoPlayer::Config{o_.games, !o_.idle});
    if (window_) {
        platform::WindowLoop::Hooks hooks;
        hooks.beforeFrame = [this](double dt) {
            if (!player_) return;
            player_->step(dt);
            // Once the demo player has stopped, the mouse and the fingers are the player's again.
            loop_->input().setPointerBlocked(!player_->stopped());
        };
        hooks.quitRequested = [this] {
            if (player_ && o_.games && player_->stopped()) return true;
            return o_.seconds && loop_->gameTime() >= *o_.seconds;
        };
        hooks.onActiveChanged = [](bool active) {
            auto* sound = dynamic_cast<native::desktop::SdlSoundManager*>(native::SoundManager::getInstance());
            if (!sound) return;
            if (active)
                sound->resumeAll();
            else
                sound->pauseAll();
        };
        loop_ = std::make_unique<platform::WindowLoop>(*window_, *d, std::move(hooks));
        auto& input = loop_->input();
        // The demo player's finger is the only one while it plays; so is its hand on the back key.
        input.setPointerBlocked(player_ != nullptr);
        input.onBack = [this, d] {
            if (player_ && !player_->stopped()) return;
            tapBackControl(d->getRunningScene(), d->getEventDispatcher());
        };
    }
    started_ = true;
}

bool GameSession::openWindow() {
    std::string why;
    setWarningSink([&why](const std::string& w) {
        std::string line = w.rfind("no display: ", 0) == 0 ? w.substr(12) : w;
        why += (why.empty() ? "" : "; ") + line;
    });
    WindowOptions wo;
    wo.title = "Pippalo";
    wo.fullscreen = o_.fullscreen;
    std::unique_ptr<WindowRenderer> w;
    if (std::string reason = displayMissing(); !reason.empty())
        why = reason;
    else {
        // With only an X display, trying Wayland first just prints the Wayland library's noise.
        const char* wl = std::getenv("WAYLAND_DISPLAY");
        if (!explicitVideoDriver() && (!wl || !*wl)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        w = createWindowRenderer(Size(640, float(o_.height)), wo);
    }
    setWarningSink({});
    // SDL falls back to its offscreen driver when nothing else works: that is no display either.
    if (w && !explicitVideoDriver()) {
        std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver == "offscreen" || driver == "dummy") {
            w.reset();
            const char* x = std::getenv("DISPLAY");
            why = x && *x ? std::string("cannot connect to the display \"") + x + "\""
                          : "only SDL's " + driver + " video driver is available";
        }
    }
    if (!w) {
        err_ << "pippalo: no display found (" << why << "); run with --headless to play without a window.\n";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    window_ = w.get();
    Director::getInstance()->setRenderer(std::move(w));
    return true;
}

GameSession::~GameSession() {
    loop_.reset();
    player_.reset();
    if (servicesInstalled_) {
        removeRankingView();
        native::desktop::releaseDesktopServices();
    }
    Director* d = Director::getInstance();
    d->reset();
    d->setRenderer(createNullRenderer(Size(640, float(o_.height))));
    setCallbackErrorHandler({});
    SceneRegistry::getInstance().clear();
    if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int GameSession::run() {
    if (!started_) return rc_;
    int rc = 0;
    {
        SignalScope signals;
        if (!o_.script.empty())
            rc = runScript();
        else if (o_.headless)
            rc = runHeadless();
        else
            rc = runWindow();
        if (player_) player_->finish();
    }
    if (!o_.screenshot.empty()) {
        if (Director::getInstance()->getRenderer()->saveScreenshot(o_.screenshot))
            out_ << "screenshot saved to " << o_.screenshot << '\n';
        else {
            err_ << "pippalo: could not save the screenshot to " << o_.screenshot << '\n';
            if (rc == 0) rc = 1;
        }
    }
    return rc;
}

int GameSession::runScript() {
    Director* d = Director::getInstance();
    // As in every headless run, background decodes finish before the next frame, so a script sees
    // the same frames on every machine.
    ScriptRunner runner(
        [d] {
            d->getTextureCache().waitForAsync();
            d->mainLoop(FRAME);
        },
        out_, err_);
    return runner.runFile(o_.script);
}

int GameSession::runHeadless() {
    Director* d = Director::getInstance();
    long frames = o_.seconds ? std::lround(*o_.seconds * 60) : -1;
    if (frames < 0) err_ << "pippalo: running headless until interrupted (Ctrl+C); --seconds N stops by itself\n";
    // Nobody watches a headless run: only its last frame (the screenshot) is drawn.
    for (long i = 0; (frames < 0 || i < frames) && !g_interrupted && !d->isEndRequested(); ++i) {
        if (player_) {
            // Nothing else plays a headless run: when the player stops, so does the run, with its
            // last frame drawn for the screenshot.
            if (player_->stopped()) {
                d->mainLoop(FRAME, true);
                break;
            }
            player_->step(FRAME);
        }
        // Background decodes finish before the next frame, so game time is not spent waiting for
        // the machine: loading takes the same frames on every machine.
        d->getTextureCache().waitForAsync();
        d->mainLoop(FRAME, frames < 0 || i == frames - 1);
    }
    return 0;
}

int GameSession::runWindow() {
    loop_->run(g_interrupted);
    return 0;
}

} // namespace shell
