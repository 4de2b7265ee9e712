// One run of the game as the options ask: start-up, the chosen mode (window, headless, script, demo)
// and one clean-up that runs on every way out.
#pragma once

#include "engine/platform/GameSuspension.h"
#include "shell/Options.h"
#include "shell/ResultReader.h"

#include <iosfwd>
#include <memory>

namespace engine {
class WindowRenderer;
namespace platform {
class WindowLoop;
}
} // namespace engine

namespace native::desktop {
class DataDirLock;
}

namespace shell {

class AutoPlayer;
class SessionSignals;
class ReplayPlayback;
class ReplayRecorder;
struct Recording;

/// Starting the session opens the window (or the headless renderer), installs the desktop services
/// and runs the system's entry point; destroying it releases all of that again.
class GameSession {
  public:
    GameSession(const Options& options, std::ostream& out, std::ostream& err);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Whether start-up succeeded; otherwise exitCode() says why (1: no display, the game could not
    /// start).
    bool started() const { return started_; }
    int exitCode() const { return rc_; }
    /// Runs the chosen mode to its end, saves the screenshot if asked, and returns the exit code.
    int run();

    /// The window's loop (window runs only): what run() drives, and what the window tests step.
    engine::platform::WindowLoop* windowLoop() { return loop_.get(); }
    /// The demo player, when --autoplay asked for one.
    AutoPlayer* autoPlayer() { return player_.get(); }

  private:
    // Start-up, in order; each false stops it with rc_ set.
    bool readScript();
    bool loadReplay();
    void applySettings();
    bool findAssets(std::string& root);
    /// Takes the data folder's lock: refuses a folder another copy holds, and when no lock can be
    /// held at all the run plays without writing the store.
    bool lockDataFolder();
    bool openRenderer(const std::string& assets);
    bool openWindow();
    void prepareFilesAndClock(const std::string& assets);
    void installServices();
    bool startSystem();
    void makeWindowLoop();

    bool startRecording();
    /// After each frame: a result that came up is recorded, or checked against the recording; false
    /// ends the run (the replay drifted).
    bool afterFrame();
    int runScript();
    int runHeadless();
    int runReplayHeadless();
    int runWindow();
    int finishReplay();

    Options o_;
    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<SessionSignals> signals_;
    std::string dataDir_;
    bool started_ = false;
    bool servicesInstalled_ = false;
    int rc_ = 0;
    engine::WindowRenderer* window_ = nullptr;
    std::unique_ptr<AutoPlayer> player_;
    std::unique_ptr<engine::platform::WindowLoop> loop_;
    std::unique_ptr<ReplayRecorder> recorder_;
    ResultWatcher recordWatcher_;
    std::unique_ptr<Recording> replay_;
    std::unique_ptr<ReplayPlayback> playback_;
    engine::platform::GameSuspension replaySuspension_;
    std::string replayDir_;
    std::string scriptText_;
    std::unique_ptr<native::desktop::DataDirLock> lock_;
    bool replayDiffers_ = false;
};

} // namespace shell
