// The desktop main loop. Window runs pass real time, clamped so that a stall (a dragged window, a
// debugger) does not become one huge step; headless runs pass exactly 1/60 s per frame.
#include "shell/App.h"

#include "engine/base/CallbackGuard.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/SdlRenderer.h"
#include "native/Clock.h"
#include "native/Settings.h"
#include "native/SoundManager.h"
#include "native/desktop/DesktopServices.h"
#include "native/desktop/SdlSoundManager.h"
#include "native/desktop/UserDirs.h"
#include "shell/AutoPlayer.h"
#include "shell/Options.h"
#include "shell/SceneInspector.h"
#include "shell/SceneRegistry.h"
#include "shell/ScriptRunner.h"
#include "shell/SystemMain.h"

#include <SDL.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace shell {

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kMaxStep = 1.0 / 15.0;

std::atomic<bool> g_interrupted{false};
void onSignal(int) {
    g_interrupted = true;
}

KeyCode keyFor(SDL_Keycode k) {
    switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return KeyCode::Back;
    case SDLK_MENU:
    case SDLK_APPLICATION:
        return KeyCode::Menu;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Enter;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_F11:
        return KeyCode::F11;
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_DOWN:
        return KeyCode::Down;
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_RIGHT:
        return KeyCode::Right;
    default:
        return KeyCode::Unknown;
    }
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

std::string resourceRoot() {
    std::error_code ec;
    if (std::filesystem::is_directory("res", ec)) return std::filesystem::current_path(ec).string();
    return PIPPALO_SOURCE_DIR;
}

/// The window's event loop; returns when the player closes the window, on a signal, or after the
/// asked seconds of game time.
void runWindow(WindowRenderer& window, const Options& o, AutoPlayer* player) {
    auto* d = Director::getInstance();
    auto& input = d->getEventDispatcher();
    auto* sound = dynamic_cast<native::desktop::SdlSoundManager*>(native::SoundManager::getInstance());
    const double freq = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    bool quit = false, mouseDown = false, focusPaused = false, pausedByFocus = false;
    double gameTime = 0;
    while (!quit && !g_interrupted && !Director::getInstance()->isEndRequested()) {
        Uint64 frameStart = SDL_GetPerformanceCounter();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                    quit = true;
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !focusPaused) {
                    focusPaused = true;
                    mouseDown = false;
                    input.cancelAllTouches();
                    pausedByFocus = !d->isPaused();
                    if (pausedByFocus) d->pause();
                    if (sound) sound->pauseAll();
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && focusPaused) {
                    focusPaused = false;
                    if (pausedByFocus) d->resume();
                    if (sound) sound->resumeAll();
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) window.toggleFullscreen();
                if (KeyCode k = keyFor(e.key.keysym.sym); k != KeyCode::Unknown) input.dispatchKey(k, true);
                break;
            case SDL_KEYUP:
                if (KeyCode k = keyFor(e.key.keysym.sym); k != KeyCode::Unknown) input.dispatchKey(k, false);
                break;
            case SDL_MOUSEBUTTONDOWN:
                // The demo player's finger is the only one while it plays.
                if (player && !player->stopped()) break;
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && !mouseDown) {
                    mouseDown = true;
                    input.dispatchTouch(TouchPhase::Began, 0, window.windowToDesign(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown && e.motion.which != SDL_TOUCH_MOUSEID)
                    input.dispatchTouch(TouchPhase::Moved, 0, window.windowToDesign(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown) {
                    mouseDown = false;
                    input.dispatchTouch(TouchPhase::Ended, 0, window.windowToDesign(e.button.x, e.button.y));
                }
                break;
            default:
                break;
            }
        }
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = std::min(double(now - last) / freq, kMaxStep);
        last = now;
        if (player && !d->isPaused()) player->step(dt);
        d->mainLoop(dt);
        if (player && o.games && player->stopped()) quit = true;
        if (!d->isPaused()) gameTime += dt;
        if (o.seconds && gameTime >= *o.seconds) quit = true;
        // Pace to about 60 frames a second; an unfocused window needs far fewer.
        double spent = double(SDL_GetPerformanceCounter() - frameStart) / freq;
        double target = focusPaused ? 0.1 : kFrame;
        if (spent < target) SDL_Delay(Uint32((target - spent) * 1000));
    }
}

} // namespace

int runShell(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ParsedOptions parsed = parseOptions(args);
    if (!parsed.ok()) {
        err << "pippalo: " << parsed.error << "\nTry 'pippalo --help' for the options.\n";
        return 2;
    }
    const Options& o = parsed.options;
    if (o.help) {
        out << usageText();
        return 0;
    }
    if (o.version) {
        out << "pippalo " << PIPPALO_VERSION << '\n';
        return 0;
    }
    // The script is read before anything starts, so a file that cannot be read stops the run at once.
    std::string scriptText;
    if (!o.script.empty()) {
        std::string error;
        if (!ScriptRunner::readFile(o.script, scriptText, error)) {
            err << error << '\n';
            return ScriptRunner::MALFORMED;
        }
    }

    native::Settings& s = native::settings();
    s = native::Settings{};
    s.debugTag = o.debug;
    s.debugMem = o.memReport;
    s.headless = o.headless;
    // Headless runs have no sound device: SDL's silent driver still lets sounds load and play.
    if (o.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    s.sandboxStore = o.sandboxStore;
    s.dataDir = o.dataDir;
    if (!o.server.empty()) {
        size_t colon = o.server.rfind(':');
        s.serverHost = o.server.substr(0, colon);
        s.serverPort = std::atoi(o.server.c_str() + colon + 1);
    }

    Director* d = Director::getInstance();
    d->reset();
    Size design(640, float(o.height));
    WindowRenderer* window = nullptr;
    if (o.headless) {
        d->setRenderer(createOffscreenRenderer(design, o.drawThreads));
    } else {
        std::string why;
        setWarningSink([&why](const std::string& w) {
            std::string line = w.rfind("no display: ", 0) == 0 ? w.substr(12) : w;
            why += (why.empty() ? "" : "; ") + line;
        });
        WindowOptions wo;
        wo.title = "Pippalo";
        wo.fullscreen = o.fullscreen;
        std::unique_ptr<WindowRenderer> w;
        if (std::string reason = displayMissing(); !reason.empty())
            why = reason;
        else {
            // With only an X display, trying Wayland first just prints the Wayland library's noise.
            const char* wl = std::getenv("WAYLAND_DISPLAY");
            if (!explicitVideoDriver() && (!wl || !*wl)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
            w = createWindowRenderer(design, wo);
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
            err << "pippalo: no display found (" << why
                << "); run with --headless to play without a window.\n";
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return 1;
        }
        window = w.get();
        d->setRenderer(std::move(w));
    }

    FileUtils& files = FileUtils::getInstance();
    files.reset();
    files.setResourceRoot(resourceRoot());
    files.setWritablePath(native::desktop::dataDir());
    if (o.clock)
        native::Clock::getInstance().startAt(*o.clock);
    else
        native::Clock::getInstance().useSystemClock();
    setCallbackErrorHandler([&err](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            err << "pippalo: error in a callback: " << ex.what() << '\n';
        } catch (...) {
            err << "pippalo: error in a callback\n";
        }
    });
    native::desktop::installDesktopServices();
    SceneRegistry::getInstance().clear();
    try {
        runSystemMain();
    } catch (...) {
        // The system's trace handler has printed the error already.
        native::desktop::releaseDesktopServices();
        d->reset();
        d->setRenderer(createNullRenderer(design));
        setCallbackErrorHandler({});
        SceneRegistry::getInstance().clear();
        if (window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        err << "pippalo: the game could not start\n";
        return 1;
    }

    g_interrupted = false;
    auto oldInt = std::signal(SIGINT, onSignal);
    auto oldTerm = std::signal(SIGTERM, onSignal);
    int rc = 0;
    if (!o.script.empty()) {
        // As in every headless run, background decodes finish before the next frame, so a script
        // sees the same frames on every machine.
        ScriptRunner runner(
            [d] {
                d->getTextureCache().waitForAsync();
                d->mainLoop(kFrame);
            },
            out, err);
        runner.setInterruptFlag(&g_interrupted);
        rc = runner.run(scriptText);
    } else if (o.headless) {
        std::unique_ptr<AutoPlayer> player;
        if (o.autoplay) player = std::make_unique<AutoPlayer>(out, AutoPlayer::Config{o.games, !o.idle});
        long frames = o.seconds ? std::lround(*o.seconds * 60) : -1;
        if (frames < 0 && !(player && o.games))
            err << "pippalo: running headless until interrupted (Ctrl+C); --seconds N stops by itself\n";
        // Nobody watches a headless run: only its last frame (the screenshot) is drawn.
        for (long i = 0; (frames < 0 || i < frames) && !g_interrupted && !d->isEndRequested(); ++i) {
            if (player) {
                // Nothing else plays a headless run: when the player stops, so does the run, with
                // its last frame drawn for the screenshot.
                if (player->stopped()) {
                    d->mainLoop(kFrame, true);
                    break;
                }
                player->step(kFrame);
            }
            // Background decodes finish before the next frame, so game time is not spent waiting
            // for the machine: loading takes the same frames on every machine.
            d->getTextureCache().waitForAsync();
            d->mainLoop(kFrame, frames < 0 || i == frames - 1);
        }
        if (player) player->finish();
    } else {
        std::unique_ptr<AutoPlayer> player;
        if (o.autoplay) player = std::make_unique<AutoPlayer>(out, AutoPlayer::Config{o.games, !o.idle});
        runWindow(*window, o, player.get());
        if (player) player->finish();
    }
    std::signal(SIGINT, oldInt);
    std::signal(SIGTERM, oldTerm);
    if (!d->failure().empty()) {
        err << "pippalo: " << d->failure() << '\n';
        if (rc == 0) rc = 1;
    }

    if (!o.dump.empty()) {
        std::ofstream f(o.dump, std::ios::binary | std::ios::trunc);
        f << dumpTree(d->getRunningScene());
        f.close();
        if (!f) {
            err << "pippalo: could not write the scene tree to " << o.dump << '\n';
            if (rc == 0) rc = 1;
        }
    }

    if (!o.screenshot.empty()) {
        if (d->getRenderer()->saveScreenshot(o.screenshot))
            out << "screenshot saved to " << o.screenshot << '\n';
        else {
            err << "pippalo: could not save the screenshot to " << o.screenshot << '\n';
            if (rc == 0) rc = 1;
        }
    }
    native::desktop::releaseDesktopServices();
    d->reset();
    d->setRenderer(createNullRenderer(design));
    setCallbackErrorHandler({});
    SceneRegistry::getInstance().clear();
    if (window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return rc;
}

} // namespace shell
