// Recordings and replays: a demo game recorded headless and a game played through the real window
// replay to the same results and the same end; damaged recordings are refused with their line, and a
// replay that drifts from its recording says which checkpoint differs.
#include "shell/Replay.h"

#include "native/NativeTestUtil.h"
#include "native/desktop/SqlitePreferenceStore.h"
#include "shell/App.h"
#include "shell/GameSession.h"
#include "shell/ReplayFolder.h"
#include "shell/SceneInspector.h"
#include "src/app/data/play.h"
#include "src/gameInit.h"
#include "src/ui/scene/main/mainScene.h"
#include "tests/shell/FreshRun.h"
#include "tests/shell/WindowFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <fstream>
#include <regex>
#include <sstream>

using native_test::TempDir;

namespace {

// What one run of the executable left behind. The code stays -1 until run() fills it in, so an
// unfilled Launch never looks like a success.
struct Launch {
    int code = -1;
    std::string out, err;
    /// "score S, highest combo C, coins K" of each result line, in order.
    std::vector<std::string> results;
};

// Starts the executable through runFresh and picks the result lines out of its standard output.
// Only the captured tail is kept, without the "autoplay:" or "replay:" prefix, so the results of a
// recording and of its replay can be compared directly. "replay: game 1 over: score 9, highest
// combo 8, coins 7" gives "score 9, highest combo 8, coins 7".
Launch run(const std::vector<std::string>& args) {
    testing_support::FreshRun fresh = testing_support::runFresh(args);
    Launch r;
    r.code = fresh.code;
    r.out = fresh.out;
    r.err = fresh.err;
    static const std::regex line(
        R"((?:autoplay|replay): game \d+ over: (score \d+, highest combo \d+, coins \d+))");
    // The iterator points into r.out, so the search runs over the stored member, which must not
    // change during the loop.
    for (std::sregex_iterator it(r.out.begin(), r.out.end(), line), end; it != end; ++it)
        r.results.push_back((*it)[1]);
    return r;
}

// Reads the whole file as bytes, so it serves for pictures as well as for text. A file that cannot
// be opened gives an empty string, not an error.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// a following run reads it.
void spit(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(Replay, ADemoGameReplaysToTheSameResultsAndTheSamePicture) {
    TempDir dir;
    // The store is a temporary too: it is gone before the game opens the same database. The value
    // has to turn up in the recording as a pref line.
    native::desktop::SqlitePreferenceStore(dir.file("prefs.sqlite")).setStringForKey("PLAY_COIN", "12345");
    Launch rec = run({"--headless", "--autoplay", "--games", "1", "--seconds", "600", "--clock", "1767225600",
                      "--data-dir", dir.path(), "--record", dir.file("game.replay"), "--screenshot",
                      dir.file("recorded.png")});
    ASSERT_EQ(rec.code, 0) << rec.err;
    ASSERT_EQ(rec.results.size(), 1u) << rec.out;
    std::string recording = slurp(dir.file("game.replay"));
    // rfind with position 0 only matches at the very start, so this checks that the recording
    // begins with these three header lines.
    EXPECT_EQ(recording.rfind("pippalo-replay 1\nheight 960\nclock 1767225600\n", 0), 0u)
        << recording.substr(0, 200);
    EXPECT_NE(recording.find("pref \"PLAY_COIN\" \"12345\"\n"), std::string::npos) << "the starting profile";
    EXPECT_NE(recording.find("\nresult 1 "), std::string::npos) << "the result is a checkpoint";
    // Read between the two runs, so that the same look-up after the replay shows whether the
    // replay wrote to this folder.
    const std::string coinsAfter =
        native::desktop::SqlitePreferenceStore(dir.file("prefs.sqlite")).getStringForKey("PLAY_COIN");

    Launch rep =
        run({"--headless", "--replay", dir.file("game.replay"), "--screenshot", dir.file("replayed.png")});
    ASSERT_EQ(rep.code, 0) << rep.err;
    EXPECT_EQ(rep.results, rec.results);
    EXPECT_NE(rep.out.find("replay: 1 game as recorded"), std::string::npos) << rep.out;
    // The PNG files are compared byte for byte, so a single differing pixel fails the test.
    EXPECT_EQ(slurp(dir.file("replayed.png")), slurp(dir.file("recorded.png"))) << "the last frames differ";
    EXPECT_EQ(native::desktop::SqlitePreferenceStore(dir.file("prefs.sqlite")).getStringForKey("PLAY_COIN"),
              coinsAfter)
        << "a replay never touches the recorded player's progress";

    // The same recording with its checkpoint changed: the replay names the line and exits 1.
    std::string changed =
        std::regex_replace(recording, std::regex("\nresult 1 \"\\d+\""), "\nresult 1 \"7\"");
    // regex_replace returns its input unchanged when nothing matches. Without this check a change
    // in the format of result lines would leave the recording intact, and the drift below would
    // fail for a misleading reason.
    ASSERT_NE(changed, recording);
    spit(dir.file("changed.replay"), changed);
    Launch drift = run({"--headless", "--replay", dir.file("changed.replay")});
    EXPECT_EQ(drift.code, 1);
    EXPECT_NE(drift.err.find("game 1 differs from its recording: recorded score 7,"), std::string::npos)
        << drift.err;
    EXPECT_EQ(drift.err.rfind("replay:", 0), 0u) << drift.err;

    // A recorded second game that never comes.
    spit(dir.file("more.replay"),
         std::regex_replace(recording, std::regex("\nend\n$"), "\nresult 2 \"1\" \"1\" \"1\"\nend\n"));
    // The extra result is put just before "end" and numbered 2, because the parser takes results
    // only in sequence. The file is therefore well formed, and the failure comes from the replay
    // itself: the exit code is 1, not the 2 of a refused file.
    Launch missing = run({"--headless", "--replay", dir.file("more.replay")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("game 2 never ended in the replay"), std::string::npos) << missing.err;
}

TEST(Replay, ARecordingPlaysBackInTheWindowAndTheWindowsInputIsIgnored) {
    TempDir dir;
    std::string recordedEnd;
    {
        // This session runs inside the test process and not through run(), so the game's global
        // state is reset first.
        resetGameInit();
        play::resetInstance();
        shell::Options o;
        o.headless = o.autoplay = true;
        o.seconds = 25; // into the first game
        o.clock = 1767225600;
        o.dataDir = dir.path();
        o.record = dir.file("game.replay");
        std::ostringstream out, err;
        shell::GameSession recording(o, out, err);
        ASSERT_EQ(recording.run(), 0) << err.str();
        // Taken inside the block, while the recorded session and its scene still exist. The block
        // then ends the session before the window opens the recording.
        recordedEnd = shell::dumpTree(engine::Director::getInstance()->getRunningScene());
    }
    // The callback adds the replay file to the options WindowGame starts with.
    testing_support::WindowGame w(400, 600, 960,
                                  [&](shell::Options& o) { o.replay = dir.file("game.replay"); });
    long frames = 0;
    // runFrame returns false once the replay is over, so the recording alone decides how long this
    // loop runs. The intervals 97 and 131 are primes whose product is far above the 1500 frames
    // played, so a click and a key never fall on the same frame.
    while (w.loop().runFrame()) {
        // A player's clicks and keys on the window change nothing of what is replayed.
        if (++frames % 97 == 0) w.clickAt(w.drawnAt(engine::Vec2(320, 480)));
        if (frames % 131 == 0) w.key(SDLK_ESCAPE);
    }
    // The recording covers 25 seconds at 60 frames each, which makes 1500 frames.
    EXPECT_EQ(w.loop().frames(), 25 * 60) << "every recorded frame, then the end";
    EXPECT_EQ(shell::dumpTree(w.scene()), recordedEnd);
}

TEST(Replay, ADamagedRecordingIsRefusedWithItsLine) {
    const std::string head = "pippalo-replay 1\nheight 960\nclock 1767225600\n";
    struct Case {
        std::string text, message;
    } cases[] = {
        {"", "replay:0: an empty file is no recording"},
        {"some notes\n", "replay:1: not a pippalo recording"},
        {"pippalo-replay 2\nheight 960\n",
         "replay:1: a recording of version \"2\"; this game reads version 1"},
        {"pippalo-replay 1\nheight 960\nframes 0.0166\n", "replay:3: the header needs height and clock"},
        {"pippalo-replay 1\nheight 700\n", "replay:2: height takes 960 or 1136"},
        {"pippalo-replay 1\nheight 960\nclock 253402300800\n",
         "replay:3: clock takes whole seconds since 1970"},
        {head + "frames 0.016\ntouch 0 sideways 1 2\n", "replay:5: touch takes"},
        {head + "touch 0 began 1e300 2\n", "replay:4: touch takes"},
        {head + "frames 0\n", "replay:4: frames takes a time step"},
        {head + "frames 0.0166 -3\n", "replay:4: frames takes a time step"},
        {head + "key escape down\n", "replay:4: key takes a key name"},
        {head + "pref \"PLAY_COIN\n", "replay:4: unclosed quote"},
        {head + "frames 0.0166\nheight 960\n", "replay:5: height belongs to the header"},
        {head + "result 2 \"1\" \"1\" \"1\"\n", "replay:4: result 2 where result 1 comes next"},
        {head + "end\nframes 0.0166\n", "replay:5: nothing may follow \"end\""},
        {head + "jump 3\n", "replay:4: unknown record \"jump\""},
        {head + std::string("j\x1b[2J\0", 6) + "\n", "replay:4: unknown record \"j\\x1B[2J\\x00\""},
        {head + std::string(100000, 'q') + "\n", "replay:4: unknown record \"qqqq"},
        // No recording plays longer than the longest run: 1000000 s of game time (60000000 frames).
        {head + "frames 0.016666666666666666 1000000000\n",
         "replay:4: the recording runs longer than 1000000 seconds of game time"},
        {head + "frames 1 600000\ntouch 0 began 1 1\nframes 1 400001\n",
         "replay:6: the recording runs longer than 1000000 seconds"},
        {head + "frames 0.000001 1000000000\n", "replay:4: the recording runs longer than 60000000 frames"},
    };
    for (const Case& c : cases) {
        shell::Recording r;
        std::string error;
        EXPECT_FALSE(shell::Recording::parse(c.text, r, error)) << c.text;
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error.substr(0, 200);
        EXPECT_LT(error.size(), 200u) << "the bad text is cut short";
    }
    shell::Recording ok;
    std::string error;
    ASSERT_TRUE(shell::Recording::parse(
        head + "pref \"A B\" \"x\\ny\"\ntouch 3 moved 1.5 -2\nkey back down\nwindow inactive\n"
               "frames 0.02 30\nresult 1 \"9\" \"8\" \"7\"\nend\n# a note\n",
        ok, error))
        << error;
    EXPECT_EQ(ok.profile.at("A B"), "x\ny");
    ASSERT_EQ(ok.records.size(), 5u);
    EXPECT_EQ(ok.records[0].input().id, 3);
    EXPECT_EQ(ok.records[0].input().location, engine::Vec2(1.5f, -2));
    EXPECT_EQ(ok.records[3].n, 30);
    EXPECT_EQ(ok.results.at(0).result.score, "9");
    EXPECT_TRUE(ok.ended);
    // The last second of the year 9999 (beyond a 32-bit long) and the most frames a recording may hold.
    shell::Recording far;
    ASSERT_TRUE(shell::Recording::parse(
        "pippalo-replay 1\nheight 960\nclock 253402300799\nframes 0.016 60000000\n", far, error))
        << error;
    EXPECT_EQ(far.clock, 253402300799);
    EXPECT_EQ(far.records.at(0).n, 60000000);

    // Through the executable: exit 2 with the line, before anything runs.
    TempDir dir;
    spit(dir.file("bad.replay"), "pippalo-replay 9\n");
    Launch bad = run({"--headless", "--replay", dir.file("bad.replay")});
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.err.rfind("replay:1: a recording of version \"9\"", 0), 0u) << bad.err;
    Launch none = run({"--headless", "--replay", dir.file("none.replay")});
    EXPECT_EQ(none.code, 2);
    Launch folder = run({"--headless", "--replay", dir.path()});
    EXPECT_EQ(folder.code, 2) << "a folder is no recording";
    ASSERT_EQ(mkfifo(dir.file("fifo.replay").c_str(), 0600), 0);
    Launch fifo = run({"--headless", "--replay", dir.file("fifo.replay")});
    EXPECT_EQ(fifo.code, 2) << "a FIFO is no recording, and is not waited on";
    spit(dir.file("long.replay"), head + "frames 0.016666666666666666 1000000000\n");
    Launch hours = run({"--headless", "--replay", dir.file("long.replay")});
    EXPECT_EQ(hours.code, 2);
    EXPECT_EQ(hours.err.rfind("replay:4: the recording runs longer than", 0), 0u) << hours.err;
}

// A recording is held as runs: frames of one time step in a row, however many lines they take, are
// one record of 16 bytes, so an accepted file takes about its own size in memory.
TEST(Replay, FramesOfOneTimeStepInARowAreOneRun) {
    std::string text = "pippalo-replay 1\nheight 960\nclock 1767225600\n";
    for (int i = 0; i < 5000; ++i)
        text += "frames 1\n";
    text += "frames 0.5 4\ntouch 1 began 2 3\nframes 0.5\nframes 0.5 2\nend\n";
    shell::Recording r;
    std::string error;
    ASSERT_TRUE(shell::Recording::parse(text, r, error)) << error;
    ASSERT_EQ(r.records.size(), 4u);
    EXPECT_EQ(r.records[0].n, 5000);
    EXPECT_EQ(r.records[0].dt, 1.0);
    EXPECT_EQ(r.records[1].n, 4);
    EXPECT_EQ(r.records[3].n, 3);
    EXPECT_EQ(r.frames(), 5007);
    EXPECT_DOUBLE_EQ(r.seconds(), 5003.5);
    EXPECT_LE(r.records.capacity(), 8u) << "no room kept for a record a line";
}

/// TMPDIR pointed at a folder of the test's own while it lives, so that replays make their folders
/// there.
class TempRoot {
  public:
    TempRoot() {
        const char* old = std::getenv("TMPDIR");
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv("TMPDIR", dir_.path().c_str(), 1);
    }
    ~TempRoot() {
        if (had_)
            setenv("TMPDIR", old_.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    const TempDir& dir() const { return dir_; }
    /// The replay folders in it.
    std::vector<std::string> replayFolders() const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(dir_.path()))
            if (e.path().filename().string().rfind(shell::REPLAY_FOLDER_PREFIX, 0) == 0)
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    TempDir dir_;
    bool had_ = false;
    std::string old_;
};

/// A replay folder as a replay leaves it when it is killed: its lock file and its store.
std::string leftFolder(const TempDir& root, const std::string& name, bool withLock = true) {
    std::string dir = root.file(std::string(shell::REPLAY_FOLDER_PREFIX) + name);
    std::filesystem::create_directory(dir);
    if (withLock) spit(dir + "/pippalo.lock", "12345\n");
    spit(dir + "/prefs.sqlite", "x");
    return dir;
}

// Folders of replays that were killed are removed by the next replay: those whose lock is free, and
// those without a lock once they are a minute old. A folder whose lock is held belongs to a replay
// that still plays, and a link or a file of that name is never followed or removed.
TEST(Replay, TheNextReplayRemovesTheFoldersOfKilledReplays) {
    TempRoot temp;
    const TempDir& root = temp.dir();
    leftFolder(root, "killed");
    std::string playing = leftFolder(root, "playing");
    int held = ::open((playing + "/pippalo.lock").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    leftFolder(root, "fresh", false);
    std::string old = leftFolder(root, "old", false);
    struct timespec times[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, old.c_str(), times, 0), 0);
    TempDir elsewhere;
    spit(elsewhere.file("keep"), "keep");
    std::filesystem::create_directory_symlink(elsewhere.path(), root.file("pippalo-replay-link"));
    spit(root.file("pippalo-replay-file"), "keep");

    spit(root.file("empty.replay"), "pippalo-replay 1\nheight 960\nclock 1767225600\nframes 0.25 2\nend\n");
    Launch rep = run({"--headless", "--replay", root.file("empty.replay")});
    ::close(held);
    ASSERT_EQ(rep.code, 0) << rep.err;
    EXPECT_EQ(temp.replayFolders(),
              (std::vector<std::string>{"pippalo-replay-file", "pippalo-replay-fresh", "pippalo-replay-link",
                                        "pippalo-replay-playing"}))
        << "the killed and the old folder are gone, and the replay removed its own";
    EXPECT_TRUE(std::filesystem::exists(elsewhere.file("keep")));
    EXPECT_EQ(shell::removeAbandonedReplayFolders(root.path()), 1)
        << "the playing one, now that its lock is free";
}

// Ctrl+C (or SIGTERM) during a replay, from the first moment of the session on: the replay says it was
// interrupted and exits non-zero, and its folder is removed.
TEST(Replay, AnInterruptedReplaySaysSoExitsNonZeroAndLeavesNoFolder) {
    TempRoot temp;
    spit(temp.dir().file("ten.replay"),
         "pippalo-replay 1\nheight 960\nclock 1767225600\nframes 0.016666666666666666 600\nend\n");
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        resetGameInit();
        play::resetInstance();
        shell::Options o;
        o.headless = true;
        o.replay = temp.dir().file("ten.replay");
        std::ostringstream out, err;
        {
            shell::GameSession replay(o, out, err);
            ASSERT_TRUE(replay.started()) << err.str();
            ASSERT_EQ(temp.replayFolders().size(), 1u);
            // The session's handlers are in place from its start: the signal only asks it to stop.
            std::raise(sig);
            EXPECT_EQ(replay.run(), 1);
        }
        EXPECT_NE(err.str().find(std::string("replay: interrupted (") +
                                 (sig == SIGINT ? "SIGINT" : "SIGTERM") + ") after 0 games"),
                  std::string::npos)
            << err.str();
        EXPECT_EQ(out.str().find("as recorded"), std::string::npos) << out.str();
        EXPECT_TRUE(temp.replayFolders().empty());
    }
}

// A game played in the real window with real mouse events and frame times that vary, recorded, then
// replayed headless: the same result and the same scene at the end.
TEST(Replay, AGameRecordedInTheWindowReplaysHeadless) {
    TempDir dir;
    const std::string file = dir.file("window.replay");
    // These outlive the block below, because the window and its scene are gone by the time the
    // replay is compared with them.
    std::string recordedEnd;
    shell::GameResult recordedResult;
    {
        testing_support::WindowGame w(1200, 900, 960, [&](shell::Options& o) { o.record = file; });
        const double steps[] = {1.0 / 60, 1.0 / 48, 1.0 / 75, 1.0 / 60, 1.0 / 30};
        size_t i = 0;
        // Each frame takes the next of the five steps, starting over after the fifth. The lambda
        // holds steps and i by reference, so frames must run only while this block is active.
        w.loop().setStepSource([&] { return steps[i++ % 5]; });
        ASSERT_TRUE(w.waitFor("btn_lookgy"));
        ASSERT_TRUE(w.click("btn_ok"));
        ASSERT_TRUE(w.waitFor("btn_play"));
        ASSERT_TRUE(w.click("btn_play"));
        ASSERT_TRUE(w.waitFor("btn_getitem"));
        ASSERT_TRUE(w.click("btn_play"));
        ASSERT_TRUE(w.waitFor("btn_Pause"));
        // A few swipes across the field, one released beyond the window.
        for (int k = 0; k < 6; ++k) {
            // The start moves by (70, 30) with each swipe, from (120, 300) to (470, 450) in scene
            // coordinates, and drawnAt turns it into a window position for the mouse events.
            SDL_Point a = w.drawnAt(engine::Vec2(120 + 70 * k, 300 + 30 * k));
            w.mouse(SDL_MOUSEBUTTONDOWN, a.x, a.y);
            w.frames(20);
            w.mouse(SDL_MOUSEMOTION, a.x + 40, a.y - 120);
            w.frames(2);
            // Window y grows downwards, so -30 lies above the top edge; the fourth swipe (k = 3)
            // ends there.
            w.mouse(SDL_MOUSEBUTTONUP, a.x + 40, k == 3 ? -30 : a.y - 200, 0);
            w.frames(30);
        }
        // Losing the focus has to be recorded as well, since it reaches the game as input; it
        // gives the "window inactive" line looked for below.
        w.windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        w.frames(10);
        w.windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        ASSERT_TRUE(w.until(
            [] {
                return shell::readShownResult(engine::Director::getInstance()->getRunningScene()).has_value();
            },
            8000))
            << "the game ends";
        recordedResult = *shell::readShownResult(w.scene());
        w.frames(10);
        // No frame may run between this dump and end(). The replay stops at the last recorded
        // frame, and its scene is compared with this text.
        recordedEnd = shell::dumpTree(w.scene());
        w.end();
    }
    // Read only after the block, when the window has ended and the recording is complete.
    std::string recording = slurp(file);
    EXPECT_NE(recording.find("window inactive\n"), std::string::npos);
    // This is 1/30 with 17 significant digits, enough to read back exactly the same double. A
    // rounded step would let the replay drift away from the recorded game.
    EXPECT_NE(recording.find("frames 0.033333333333333333\n"), std::string::npos) << "the varied time steps";

    // The replay shares the process with the window game just played, so the game's global state
    // is reset before the session is built.
    resetGameInit();
    play::resetInstance();
    shell::Options o;
    o.headless = true;
    o.replay = file;
    std::ostringstream out, err;
    shell::GameSession replay(o, out, err);
    ASSERT_TRUE(replay.started()) << err.str();
    EXPECT_EQ(replay.run(), 0) << err.str();
    // The recorded values were read from the scene on screen, while the replay prints its own, so
    // this also ties the printed line to what the player saw.
    EXPECT_NE(out.str().find("replay: game 1 over: score " + recordedResult.score + ", highest combo " +
                             recordedResult.combo + ", coins " + recordedResult.coin),
              std::string::npos)
        << out.str();
    EXPECT_EQ(shell::dumpTree(engine::Director::getInstance()->getRunningScene()), recordedEnd);
}

} // namespace
