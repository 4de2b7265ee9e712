// Recordings of whole runs: what a run started from and everything that happened to it, frame by
// frame, in a versioned text file of one record per line; and playing them back exactly.
#pragma once

#include "engine/input/EventDispatcher.h"
#include "shell/ResultReader.h"

#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Director;
namespace platform {
class GameSuspension;
}
} // namespace engine

namespace shell {

/// One record of a recording, in file order, in 16 bytes: a recording of hours of touches and
/// frames takes about the memory of its file, and frames of one time step in a row are one run.
struct ReplayRecord {
    enum class Kind : uint8_t { Touch, Key, WindowInactive, WindowActive, Frames, Result };
    Kind kind = Kind::Frames;
    uint8_t code = 0;     ///< Touch: the phase; Key: the key
    bool pressed = false; ///< Key: pressed or released
    int32_t n = 0;        ///< Touch: the id; Frames: how many frames; Result: the game, from 1
    union {
        double dt = 0; ///< Frames: each frame's time step
        float at[2];   ///< Touch: the position
    };
    /// The input of a Touch or Key record.
    engine::InputEvent input() const;
};
static_assert(sizeof(ReplayRecord) == 16, "a record stays small: a recording is held whole");

/// A result a recording expects: what game N's result view showed, and its line in the file.
struct ReplayCheckpoint {
    GameResult result;
    int line = 0;
};

/// A whole recording.
struct Recording {
    static constexpr int VERSION = 1;
    /// The most stored keys a recorded profile may hold.
    static constexpr size_t MAX_PROFILE_KEYS = 10000;
    int height = 960;
    int64_t clock = 0;
    bool sandboxStore = false;
    std::map<std::string, std::string> profile;
    std::vector<ReplayRecord> records;
    /// The checkpoints, game 1 first.
    std::vector<ReplayCheckpoint> results;
    bool ended = false; ///< the run ended normally (its last line is "end")

    /// How many frames the recording plays.
    int64_t frames() const { return frames_; }
    /// Its game time, in seconds.
    double seconds() const { return seconds_; }

    /// Reads a recording; false with "replay:LINE: ..." in error for the first bad line.
    static bool parse(const std::string& text, Recording& out, std::string& error);
    /// Reads a recording file (a regular file of at most 256 MiB), line by line.
    static bool load(const std::string& path, Recording& out, std::string& error);

  private:
    static bool parse(std::istream& in, Recording& out, std::string& error);
    int64_t frames_ = 0;
    double seconds_ = 0;
};

/// Writes a recording as the run goes: the header at once, then every input, window change, frame
/// and result; frames of the same time step in a row share one line.
class ReplayRecorder {
  public:
    /// Opens the file and writes the header; ok() says whether that worked.
    ReplayRecorder(const std::string& path, int height, int64_t clock, bool sandboxStore,
                   const std::map<std::string, std::string>& profile);
    ~ReplayRecorder();
    bool ok() const { return ok_; }
    const std::string& path() const { return path_; }

    void input(const engine::InputEvent& e);
    void window(bool active);
    void frame(double dt);
    void result(const GameResult& r);
    /// Writes the end mark and closes the file; false when any write failed.
    bool finish();

  private:
    void flushFrames();
    std::string path_;
    std::ofstream out_;
    bool ok_ = false, finished_ = false;
    double pendingDt_ = 0;
    int64_t pendingCount_ = 0;
    int games_ = 0;
};

/// Plays a recording's records into the running game, one frame at a time.
class ReplayPlayback {
  public:
    explicit ReplayPlayback(const Recording& recording) : rec_(recording) {}
    /// Feeds the input and window changes up to the next frame and gives its time step; false at
    /// the end of the recording.
    bool nextFrame(engine::Director& director, engine::platform::GameSuspension& suspension, double& dt);
    /// After each frame: compares a result that just came up with the recorded one. False when it
    /// differs (or was never recorded); `error` then names the checkpoint.
    bool checkResult(engine::Node* scene, std::string& error);
    /// At the end: false when recorded results never came; `error` names the first.
    bool checkAllResultsSeen(std::string& error) const;
    /// The results seen so far.
    const std::vector<GameResult>& results() const { return seen_; }

  private:
    const Recording& rec_;
    size_t next_ = 0;
    int64_t framesLeft_ = 0;
    double dt_ = 0;
    ResultWatcher watcher_;
    std::vector<GameResult> seen_;
};

} // namespace shell
