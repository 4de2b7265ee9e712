// Headless runs pass exactly 1/60 s per frame and draw only what someone looks at; window runs go
// through the engine's window loop at real time.
#include "shell/GameSession.h"

#include "engine/base/CallbackGuard.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/BrowserPage.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/WindowLoop.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/WindowIcon.h"
#include "native/Clock.h"
#include "native/PreferenceStore.h"
#include "native/Settings.h"
#include "native/SoundManager.h"
#include "native/desktop/DataDirLock.h"
#include "native/desktop/SdlSoundManager.h"
#include "native/desktop/UserDirs.h"
#include "shell/BackControl.h"
#include "shell/PlatformServices.h"
#include "shell/RankingViewHook.h"
#include "shell/Replay.h"
#include "shell/ReplayFolder.h"
#include "shell/ResourceRoot.h"
#include "shell/SceneInspector.h"
#include "shell/SceneLookup.h"
#include "shell/SystemMain.h"
#include "shell/qa/AutoPlayer.h"
#include "shell/qa/ScriptRunner.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace shell {

using namespace engine;

namespace {

constexpr double FRAME = 1.0 / 60.0;

std::atomic<bool> g_interrupted{false};
std::atomic<int> g_signal{0};
void onSignal(int sig) {
    g_signal = sig;
    g_interrupted = true;
}

} // namespace

/// The signal handlers of a session, from before anything is made until everything is gone again,
/// so that Ctrl+C at any moment still ends the run through its clean-up.
class SessionSignals {
  public:
    SessionSignals() {
        g_interrupted = false;
        g_signal = 0;
        oldInt_ = std::signal(SIGINT, onSignal);
        oldTerm_ = std::signal(SIGTERM, onSignal);
    }
    ~SessionSignals() {
        std::signal(SIGINT, oldInt_);
        std::signal(SIGTERM, oldTerm_);
    }

  private:
    void (*oldInt_)(int) = nullptr;
    void (*oldTerm_)(int) = nullptr;
};

GameSession::GameSession(const Options& options, std::ostream& out, std::ostream& err)
    : o_(options), out_(out), err_(err), signals_(std::make_unique<SessionSignals>()) {
    if (!readScript()) return;
    if (!o_.replay.empty() && !loadReplay()) return;
    applySettings();
    std::string assets;
    if (!findAssets(assets) || !lockDataFolder() || !openRenderer(assets)) return;
    prepareFilesAndClock(assets);
    installServices();
    if (!o_.record.empty() && !startRecording()) return;
    if (!startSystem()) return;
    if (o_.autoplay) player_ = std::make_unique<AutoPlayer>(out_, AutoPlayer::Config{o_.games, !o_.idle});
    if (window_) makeWindowLoop();
    started_ = true;
}

bool GameSession::readScript() {
    // The script is read before anything starts, so a file that cannot be read stops the run at once.
    if (o_.script.empty()) return true;
    std::string error;
    if (ScriptRunner::readFile(o_.script, scriptText_, error)) return true;
    err_ << error << '\n';
    rc_ = ScriptRunner::MALFORMED;
    return false;
}

void GameSession::applySettings() {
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
        // The options have checked it: HOST, a colon, and a decimal port.
        size_t colon = o_.server.rfind(':');
        s.serverHost = o_.server.substr(0, colon);
        s.serverPort = std::atoi(o_.server.c_str() + colon + 1);
    }
}

bool GameSession::findAssets(std::string& root) {
    ResourceSearch assets = findResourceRoot();
    root = assets.root;
    if (!root.empty()) return true;
    err_ << "pippalo: " << assets.error() << '\n';
    rc_ = 1;
    return false;
}

bool GameSession::lockDataFolder() {
    // A single-player game runs once per data folder: two copies would each write their own totals.
    dataDir_ = native::desktop::dataDir();
    lock_ = std::make_unique<native::desktop::DataDirLock>(dataDir_);
    using State = native::desktop::DataDirLock::State;
    if (lock_->state() == State::HeldByOther) {
        std::string who = lock_->error().empty() ? "" : " (process " + lock_->error() + ")";
        err_ << "pippalo: another copy of the game is already running on the data folder " << dataDir_ << who
             << ". Only one copy can use a data folder at a time: close the other one, or give this one its "
                "own folder with --data-dir.\n";
        rc_ = 1;
        return false;
    }
    if (lock_->state() == State::Unavailable) {
        // Without the lock another copy may be writing the same store: this one only reads it, so that
        // neither overwrites what the other earned.
        native::settings().storeReadOnly = "the data folder cannot be locked: " + lock_->error();
        err_ << "pippalo: the data folder cannot be locked (" << lock_->error()
             << "), so another copy of the game could be using it: this copy plays without saving progress. "
                "Make "
             << dataDir_ << "/" << native::desktop::DataDirLock::FILE_NAME
             << " a file this user can write to save again.\n";
    }
    return true;
}

bool GameSession::openRenderer(const std::string& assets) {
    Director* d = Director::getInstance();
    d->reset();
    if (o_.headless) {
        d->setRenderer(createOffscreenRenderer(Size(640, float(o_.height)), o_.drawThreads));
        return true;
    }
    if (!openWindow()) {
        rc_ = 1;
        return false;
    }
    setWindowIcon(window_->window(), assets + "/res/images/app_icon.png");
    return true;
}

void GameSession::prepareFilesAndClock(const std::string& assets) {
    FileUtils& files = FileUtils::getInstance();
    files.reset();
    files.setResourceRoot(assets);
    files.setWritablePath(dataDir_);
    native::Clock& clock = native::Clock::getInstance();
    if (o_.clock)
        clock.startAt(*o_.clock);
    else
        clock.useSystemClock();
    // A recorded run's calendar moves with game time, so that its replay sees the same dates.
    if (!o_.record.empty() && !o_.clock) clock.startAt(clock.now());
}

void GameSession::installServices() {
    setCallbackErrorHandler([this](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            err_ << "pippalo: error in a callback: " << ex.what() << "\n";
        } catch (...) {
            err_ << "pippalo: error in a callback\n";
        }
    });
    installPlatformServices();
    installRankingView();
    servicesInstalled_ = true;
    if (!replay_) return;
    for (auto& [k, v] : replay_->profile)
        native::PreferenceStore::getInstance()->setStringForKey(k, v);
    playback_ = std::make_unique<ReplayPlayback>(*replay_);
}

bool GameSession::startSystem() {
    SceneLookup::getInstance().clear();
    try {
        runSystemMain();
    } catch (...) {
        // The system's trace handler has printed the error already.
        err_ << "pippalo: the game could not start\n";
        rc_ = 1;
        return false;
    }
    return true;
}

void GameSession::makeWindowLoop() {
    Director* d = Director::getInstance();
    platform::WindowLoop::Hooks hooks;
    hooks.beforeFrame = [this](double dt) {
        if (!player_) return;
        player_->step(dt);
        // Once the demo player has stopped, the mouse and the fingers are the player's again.
        loop_->input().setPointerBlocked(!player_->stopped());
    };
    hooks.quitRequested = [this] {
        if (!afterFrame()) return true;
        if (player_ && o_.games && player_->stopped()) return true;
        return o_.seconds && loop_->gameTime() >= *o_.seconds;
    };
    hooks.onActiveChanged = [this](bool active) {
        if (recorder_) recorder_->window(active);
        auto* sound = dynamic_cast<native::desktop::SdlSoundManager*>(native::SoundManager::getInstance());
        if (!sound) return;
        if (active)
            sound->resumeAll();
        else
            sound->pauseAll();
    };
    hooks.onStep = [this](double dt) {
        if (recorder_) recorder_->frame(dt);
    };
    if (playback_)
        hooks.recordedStep = [this, d](double& dt) {
            return playback_->nextFrame(*d, replaySuspension_, dt);
        };
    loop_ = std::make_unique<platform::WindowLoop>(*window_, *d, std::move(hooks));
    auto& input = loop_->input();
    // The demo player's finger is the only one while it plays; so is its hand on the back key.
    input.setPointerBlocked(player_ != nullptr);
    input.onBack = [this, d] {
        if ((player_ && !player_->stopped()) || playback_) return;
        tapBackControl(d->getRunningScene(), d->getEventDispatcher());
    };
    // A replay is watched, not played; a recording waits for background decodes, so that its
    // replay loads on the same frames.
    if (playback_) input.setPointerBlocked(true);
    loop_->setWaitForDecodes(recorder_ != nullptr);
}

bool GameSession::openWindow() {
    WindowOptions wo;
    wo.title = "Pippalo";
    wo.fullscreen = o_.fullscreen;
    wo.drawing = o_.renderer == RendererChoice::Sdl      ? WindowDrawing::Sdl
                 : o_.renderer == RendererChoice::Engine ? WindowDrawing::Engine
                                                         : WindowDrawing::Auto;
    std::string why, chosen;
    std::unique_ptr<WindowRenderer> w =
        platform::openGameWindow(Size(640, float(o_.height)), wo, why, &chosen);
    if (!w) {
        err_ << "pippalo: no display found (" << why << "); run with --headless to play without a window.\n";
        return false;
    }
    out_ << "renderer: " << chosen << '\n';
    window_ = w.get();
    Director::getInstance()->setRenderer(WindowRenderer::asRenderer(std::move(w)));
    return true;
}

bool GameSession::loadReplay() {
    auto rec = std::make_unique<Recording>();
    std::string error;
    if (!Recording::load(o_.replay, *rec, error)) {
        err_ << error << '\n';
        rc_ = 2;
        return false;
    }
    // The recorded profile goes into a folder of its own: a replay never touches the player's. Folders
    // of replays that were killed go first.
    std::string temp = std::filesystem::temp_directory_path().string();
    removeAbandonedReplayFolders(temp);
    std::string why;
    replayDir_ = makeReplayFolder(temp, why);
    if (replayDir_.empty()) {
        err_ << "replay: cannot make a folder for the recorded profile: " << why << '\n';
        rc_ = 1;
        return false;
    }
    o_.dataDir = replayDir_;
    o_.height = rec->height;
    o_.clock = rec->clock;
    o_.sandboxStore = rec->sandboxStore;
    replay_ = std::move(rec);
    return true;
}

bool GameSession::startRecording() {
    recorder_ =
        std::make_unique<ReplayRecorder>(o_.record, o_.height, native::Clock::getInstance().now(),
                                         o_.sandboxStore, native::PreferenceStore::getInstance()->entries());
    if (!recorder_->ok()) {
        err_ << "pippalo: cannot write the recording " << o_.record << ": " << std::strerror(errno) << '\n';
        recorder_.reset();
        rc_ = 1;
        return false;
    }
    Director::getInstance()->getEventDispatcher().setInputObserver(
        [this](const engine::InputEvent& e) { recorder_->input(e); });
    return true;
}

bool GameSession::afterFrame() {
    engine::Node* scene = Director::getInstance()->getRunningScene();
    if (recorder_)
        if (auto r = recordWatcher_.look(scene)) recorder_->result(*r);
    if (!playback_) return true;
    std::string error;
    size_t before = playback_->results().size();
    bool same = playback_->checkResult(scene, error);
    if (playback_->results().size() > before) {
        const GameResult& r = playback_->results().back();
        out_ << "replay: game " << playback_->results().size() << " over: score " << r.score
             << ", highest combo " << r.combo << ", coins " << r.coin << '\n';
        out_.flush();
    }
    if (!same) {
        err_ << error << '\n';
        replayDiffers_ = true;
    }
    return same;
}

GameSession::~GameSession() {
    Director::getInstance()->getEventDispatcher().setInputObserver({});
    if (recorder_ && !recorder_->finish())
        err_ << "pippalo: the recording " << recorder_->path() << " could not be written completely\n";
    recorder_.reset();
    loop_.reset();
    player_.reset();
    if (servicesInstalled_) {
        removeRankingView();
        uninstallPlatformServices();
    }
    Director* d = Director::getInstance();
    d->reset();
    d->setRenderer(createNullRenderer(Size(640, float(o_.height))));
    setCallbackErrorHandler({});
    SceneLookup::getInstance().clear();
    if (window_) platform::closeVideo();
    lock_.reset();
    if (!replayDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(replayDir_, ec);
    }
    signals_.reset();
}

int GameSession::run() {
    if (!started_) return rc_;
    int rc = 0;
    if (!o_.script.empty())
        rc = runScript();
    else if (playback_ && o_.headless)
        rc = runReplayHeadless();
    else if (o_.headless)
        rc = runHeadless();
    else
        rc = runWindow();
    if (player_) player_->finish();
    if (playback_ && rc == 0) rc = finishReplay();
    Director* d = Director::getInstance();
    if (!d->failure().empty()) {
        err_ << "pippalo: " << d->failure() << '\n';
        if (rc == 0) rc = 1;
    }
    if (!o_.dump.empty()) {
        std::ofstream f(o_.dump, std::ios::binary | std::ios::trunc);
        f << dumpTree(d->getRunningScene());
        f.close();
        if (!f) {
            err_ << "pippalo: could not write the scene tree to " << o_.dump << '\n';
            if (rc == 0) rc = 1;
        }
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
    runner.setInterruptFlag(&g_interrupted);
    return runner.run(scriptText_);
}

int GameSession::runHeadless() {
    Director* d = Director::getInstance();
    int64_t frames = o_.seconds ? std::llround(*o_.seconds * 60) : -1;
    if (frames < 0 && !(player_ && o_.games))
        err_ << "pippalo: running headless until interrupted (Ctrl+C); --seconds N stops by itself\n";
    // Nobody watches a headless run: only its last frame (the screenshot) is drawn.
    for (int64_t i = 0; (frames < 0 || i < frames) && !g_interrupted && !d->isEndRequested(); ++i) {
        if (player_) {
            // Nothing else plays a headless run: when the player stops, so does the run, with its
            // last frame drawn for the screenshot.
            if (player_->stopped()) {
                if (recorder_) recorder_->frame(FRAME);
                d->mainLoop(FRAME, true);
                afterFrame();
                break;
            }
            player_->step(FRAME);
        }
        if (recorder_) recorder_->frame(FRAME);
        // Background decodes finish before the next frame, so game time is not spent waiting for
        // the machine: loading takes the same frames on every machine.
        d->getTextureCache().waitForAsync();
        d->mainLoop(FRAME, frames < 0 || i == frames - 1);
        afterFrame();
    }
    return 0;
}

int GameSession::runReplayHeadless() {
    Director* d = Director::getInstance();
    const int64_t total = replay_->frames();
    double dt = 0;
    // As the recorded run did, each frame's background decodes finish first; only the last frame is
    // drawn.
    for (int64_t i = 0; !g_interrupted && playback_->nextFrame(*d, replaySuspension_, dt); ++i) {
        d->getTextureCache().waitForAsync();
        d->mainLoop(dt, i == total - 1);
        if (!afterFrame()) return 1;
    }
    return 0;
}

int GameSession::finishReplay() {
    if (replayDiffers_) return 1;
    if (g_interrupted) {
        // An interrupted replay has shown nothing about the games it did not reach.
        size_t n = playback_->results().size();
        err_ << "replay: interrupted (" << (g_signal == SIGTERM ? "SIGTERM" : "SIGINT") << ") after " << n
             << (n == 1 ? " game" : " games") << "; the rest of the recording was not played\n";
        return 1;
    }
    std::string error;
    if (!playback_->checkAllResultsSeen(error)) {
        err_ << error << '\n';
        return 1;
    }
    size_t n = playback_->results().size();
    out_ << "replay: " << n << (n == 1 ? " game" : " games") << " as recorded"
         << (replay_->ended ? "" : " (the recording stops short of its end)") << '\n';
    return 0;
}

int GameSession::runWindow() {
#ifdef __EMSCRIPTEN__
    // The page's frames run after this call has unwound the stack; the session lives on the heap.
    platform::runInBrowser(*loop_);
#else
    loop_->run(g_interrupted);
#endif
    return 0;
}

} // namespace shell
