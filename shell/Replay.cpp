// The file is read whole before anything runs, so a damaged recording is refused with its line
// before the game starts. Time steps are written with 17 digits and positions with 9, which read
// back to the same doubles and floats.
#include "shell/Replay.h"

#include "engine/base/ShownText.h"
#include "engine/core/Director.h"
#include "engine/platform/GameSuspension.h"
#include "shell/Options.h"
#include "shell/QuotedWords.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace shell {

using engine::InputEvent;
using engine::KeyCode;
using engine::TouchPhase;

namespace {

// Writes a run of the game to a text file, reads such a file back and plays it again while
// comparing the results. ReplayRecorder puts out a header with the starting state, then one line
// per event, folding equal time steps into one "frames" line. Recording::parse checks every line
// and builds two lists: the records to play in order, and the expected results with their line
// numbers. ReplayPlayback feeds the records to the director one frame at a time and holds each
// finished game against the expected list. Writer and parser share the word tables below, so the
// format has to change on both sides together.
constexpr const char* MAGIC = "pippalo-replay";
// 256 MiB. load checks it against the file's size, and parse counts again as it reads.
constexpr size_t MAX_FILE = size_t(256) << 20;
constexpr double MAX_COORDINATE = 100000;
constexpr int64_t MAX_COUNT = 1000000000;
/// As many frames as the longest headless run (--seconds 1000000) plays.
constexpr int64_t MAX_FRAMES = int64_t(MAX_SECONDS) * 60;

// nameOf writes from this table and valueOf reads with it, so the words are part of the file
// format. Changing one makes existing recordings with that word unreadable.
const std::pair<TouchPhase, const char*> PHASES[] = {{TouchPhase::Began, "began"},
                                                     {TouchPhase::Moved, "moved"},
                                                     {TouchPhase::Ended, "ended"},
                                                     {TouchPhase::Cancelled, "cancelled"}};
// KeyCode::Unknown has no entry because the recorder leaves such keys out. A new key code needs a
// row here: nameOf would write "?" for it, which parse refuses.
const std::pair<KeyCode, const char*> KEYS[] = {
    {KeyCode::Back, "back"},   {KeyCode::Menu, "menu"}, {KeyCode::Enter, "enter"},
    {KeyCode::Space, "space"}, {KeyCode::F11, "f11"},   {KeyCode::Up, "up"},
    {KeyCode::Down, "down"},   {KeyCode::Left, "left"}, {KeyCode::Right, "right"}};

template <class T, size_t N> const char* nameOf(const std::pair<T, const char*> (&table)[N], T value) {
    for (auto& [v, name] : table)
        if (v == value) return name;
    return "?";
}
// Leaves out untouched when the name is not in the table.
template <class T, size_t N>
bool valueOf(const std::pair<T, const char*> (&table)[N], const std::string& name, T& out) {
    for (auto& [v, n] : table)
        if (name == n) {
            out = v;
            return true;
        }
    return false;
}

std::string number(double v, int digits) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    return buf;
}

// The whole text must be one finite number. The end check refuses "1.5x", errno refuses values out
// of range, and isfinite refuses "inf" and "nan", which strtod accepts. errno is cleared first
// because strtod sets it only on failure. v may be overwritten even when this returns false.
bool toDouble(const std::string& s, double& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    v = std::strtod(s.c_str(), &end);
    return *end == '\0' && errno == 0 && std::isfinite(v);
}

// Accepts min to max inclusive and sets v only on success. A number too long for strtoll is caught
// by errno, not by its clamped value.
bool toWhole(const std::string& s, int64_t min, int64_t max, int64_t& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long x = std::strtoll(s.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || x < min || x > max) return false;
    v = int64_t(x);
    return true;
}

/// A number of a result as it reads; anything else a recording may hold, quoted and cut short.
std::string shownNumber(const std::string& v) {
    // "1,250" is shown as it stands; an empty text or one with a space or other letters goes
    // through shownText.
    bool plain = !v.empty() && v.size() <= 40 && v.find_first_not_of("0123456789.,-+e") == std::string::npos;
    return plain ? v : engine::shownText(v, 40);
}

std::string describe(const GameResult& r) {
    return "score " + shownNumber(r.score) + ", highest combo " + shownNumber(r.combo) + ", coins " +
           shownNumber(r.coin);
}

} // namespace

// Meant for Touch and Key records only: any other kind would take the key branch and read its code
// as a key.
engine::InputEvent ReplayRecord::input() const {
    InputEvent e;
    if (kind == Kind::Touch) {
        e.kind = InputEvent::Kind::Touch;
        e.phase = TouchPhase(code);
        e.id = n;
        e.location = engine::Vec2(at[0], at[1]);
    } else {
        e.kind = InputEvent::Kind::Key;
        e.key = KeyCode(code);
        e.pressed = pressed;
    }
    return e;
}

bool Recording::parse(const std::string& text, Recording& out, std::string& error) {
    std::istringstream in(text);
    return parse(in, out, error);
}

// Reads line by line in two stages, header then events, and stops at the first bad line with its
// number in error. On failure out holds the part read so far and must not be played. A file
// without "end" is still accepted, with ended left false, so a run that was cut off can be
// replayed.
bool Recording::parse(std::istream& in, Recording& out, std::string& error) {
    out = Recording{};
    std::string line, body;
    std::vector<Token> tok;
    int lineNo = 0;
    bool haveHeight = false, haveClock = false, events = false;
    auto bad = [&](const std::string& why) {
        error = "replay:" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    // Counts each line plus its newline. The last line may have no newline, so the count can be
    // one too high; the limit below allows for that one byte.
    size_t consumed = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // A file that grows while it is read still ends at the limit.
        if ((consumed += line.size() + 1) > MAX_FILE + 1) return bad("the recording is larger than 256 MiB");
        // getline leaves the carriage return of a CRLF file at the end of the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!tokenize(line, tok, body, true)) return bad("unclosed quote");
        // The magic word and version must be on the very first line, before blank lines and
        // comments are skipped.
        if (lineNo == 1) {
            int64_t version = 0;
            if (tok.size() != 2 || tok[0].text != MAGIC) return bad("not a pippalo recording");
            if (!toWhole(tok[1].text, 0, MAX_COUNT, version) || version != VERSION)
                return bad("a recording of version " + engine::shownText(tok[1].text) +
                           "; this game reads version " + std::to_string(VERSION));
            continue;
        }
        // Blank lines and pure comments yield no words. They are skipped before the check for
        // "end", so they may follow it.
        if (tok.empty()) continue;
        if (out.ended) return bad("nothing may follow \"end\"");
        const std::string& v = tok[0].text;
        // The number of arguments after the leading word. Each branch tests it before calling arg,
        // which does no range check; in the long conditions it has to stay the first term.
        size_t n = tok.size() - 1;
        auto arg = [&](size_t i) -> const std::string& { return tok[i + 1].text; };
        ReplayRecord r;
        if (v == "height" || v == "clock" || v == "pref" || v == "sandbox-store") {
            // The header describes the state the run starts from, so none of it may come after an
            // event.
            if (events) return bad(v + " belongs to the header, before the first frame");
            int64_t x = 0;
            if (v == "height") {
                if (n != 1 || !toWhole(arg(0), 0, 100000, x) || (x != 960 && x != 1136))
                    return bad("height takes 960 or 1136");
                out.height = int(x);
                haveHeight = true;
            } else if (v == "clock") {
                if (n != 1 || !toWhole(arg(0), 0, 253402300799L, x))
                    return bad("clock takes whole seconds since 1970");
                out.clock = x;
                haveClock = true;
            } else if (v == "pref") {
                if (n != 2) return bad("pref takes a key and a value");
                // Only a new key counts against the limit. A key already present replaces its
                // value even when the profile is full.
                if (out.profile.size() >= MAX_PROFILE_KEYS && !out.profile.count(arg(0)))
                    return bad("a profile of more than " + std::to_string(MAX_PROFILE_KEYS) + " keys");
                out.profile[arg(0)] = arg(1);
            } else {
                if (n != 0) return bad("sandbox-store takes nothing");
                out.sandboxStore = true;
            }
            continue;
        }
        // Reached by any line that is not part of the header, so the first event, or "end",
        // already requires height and clock.
        if (!haveHeight || !haveClock)
            return bad("the header needs height and clock before " + engine::shownText(v));
        events = true;
        if (v == "touch") {
            int64_t id = 0;
            double x = 0, y = 0;
            TouchPhase phase = TouchPhase::Began;
            r.kind = ReplayRecord::Kind::Touch;
            if (n != 4 || !toWhole(arg(0), -1000000, 1000000, id) || !valueOf(PHASES, arg(1), phase) ||
                !toDouble(arg(2), x) || !toDouble(arg(3), y) || std::fabs(x) > MAX_COORDINATE ||
                std::fabs(y) > MAX_COORDINATE)
                return bad("touch takes an id, began|moved|ended|cancelled, and X Y");
            r.code = uint8_t(phase);
            r.n = int32_t(id);
            r.at[0] = float(x);
            r.at[1] = float(y);
        } else if (v == "key") {
            KeyCode key = KeyCode::Unknown;
            r.kind = ReplayRecord::Kind::Key;
            if (n != 2 || !valueOf(KEYS, arg(0), key) || (arg(1) != "down" && arg(1) != "up"))
                return bad("key takes a key name and down|up");
            r.code = uint8_t(key);
            r.pressed = arg(1) == "down";
        } else if (v == "window") {
            if (n != 1 || (arg(0) != "inactive" && arg(0) != "active"))
                return bad("window takes inactive|active");
            r.kind =
                arg(0) == "active" ? ReplayRecord::Kind::WindowActive : ReplayRecord::Kind::WindowInactive;
        } else if (v == "frames") {
            // The count may be left out for a single frame, which is how flushFrames writes it.
            int64_t count = 1;
            if ((n != 1 && n != 2) || !toDouble(arg(0), r.dt) || r.dt <= 0 || r.dt > 1 ||
                (n == 2 && !toWhole(arg(1), 1, MAX_COUNT, count)))
                return bad("frames takes a time step (above 0, at most 1 s) and a count of frames");
            // The totals grow before runs are merged, so every frame counts once either way:
            // "frames 0.5 10" adds 10 frames and 5 seconds. Both limits are needed, since very
            // small steps reach the frame limit long before the time limit.
            out.frames_ += count;
            out.seconds_ += r.dt * double(count);
            if (out.seconds_ > MAX_SECONDS)
                return bad("the recording runs longer than 1000000 seconds of game time");
            if (out.frames_ > MAX_FRAMES)
                return bad("the recording runs longer than " + std::to_string(MAX_FRAMES) + " frames");
            // Frames of one time step in a row are one run.
            ReplayRecord* last = out.records.empty() ? nullptr : &out.records.back();
            if (last && last->kind == ReplayRecord::Kind::Frames && last->dt == r.dt &&
                int64_t(last->n) + count <= INT32_MAX) {
                // The earlier record absorbs this run: 0.5 with 3 frames followed by 0.5 with 2
                // becomes one record of 5. The continue skips the push_back at the end of the
                // loop.
                last->n += int32_t(count);
                continue;
            }
            r.kind = ReplayRecord::Kind::Frames;
            r.n = int32_t(count);
        } else if (v == "result") {
            int64_t game = 0;
            r.kind = ReplayRecord::Kind::Result;
            // Results are numbered from 1 without gaps, so game N is at results[N - 1].
            // checkResult relies on that.
            int64_t expected = int64_t(out.results.size()) + 1;
            if (n != 4 || !toWhole(arg(0), 1, MAX_COUNT, game))
                return bad("result takes a game number, score, combo and coins");
            if (game != expected)
                return bad("result " + std::to_string(game) + " where result " + std::to_string(expected) +
                           " comes next");
            r.n = int32_t(game);
            // The texts are kept as written, with the line number for the message when a replay
            // differs. The record pushed below only marks the place in the sequence.
            out.results.push_back({GameResult{arg(1), arg(2), arg(3)}, lineNo});
        } else if (v == "end") {
            if (n != 0) return bad("end takes nothing");
            out.ended = true;
            continue;
        } else {
            return bad("unknown record " + engine::shownText(v));
        }
        out.records.push_back(r);
    }
    if (lineNo == 0) return bad("an empty file is no recording");
    // Catches a file that ends within its header, where no event line has made this check.
    if (!haveHeight || !haveClock) return bad("the header needs height and clock");
    out.records.shrink_to_fit();
    return true;
}

bool Recording::load(const std::string& path, Recording& out, std::string& error) {
    // Looked at before it is opened: opening a FIFO would wait for a writer.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = "replay: cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    // Directories and devices are refused here too. The size is checked early to reject a large
    // file without reading it.
    if (!S_ISREG(st.st_mode) || size_t(st.st_size) > MAX_FILE) {
        error = "replay: " + path + " is not a recording file (a regular file of at most 256 MiB)";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "replay: cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!parse(in, out, error)) return false;
    // getline stops on a read error just as it does at the end of the file, so without this check
    // a half-read recording would pass for a whole one.
    if (in.bad()) {
        error = "replay: cannot read " + path;
        return false;
    }
    return true;
}

// An existing file is overwritten. The header is flushed at once, so an unwritable path shows in
// ok_ before the run begins; nothing is thrown. Keys and values are quoted so that blanks and line
// breaks in them survive.
ReplayRecorder::ReplayRecorder(const std::string& path, int height, int64_t clock, bool sandboxStore,
                               const std::map<std::string, std::string>& profile)
    : path_(path), out_(path, std::ios::binary | std::ios::trunc) {
    out_ << MAGIC << ' ' << Recording::VERSION << '\n'
         << "height " << height << '\n'
         << "clock " << clock << '\n';
    if (sandboxStore) out_ << "sandbox-store\n";
    for (auto& [k, v] : profile)
        out_ << "pref " << quoteWord(k) << ' ' << quoteWord(v) << '\n';
    out_.flush();
    ok_ = bool(out_);
}

// Closes a recording nobody finished. Its success is lost here, so a caller who wants to know must
// call finish itself.
ReplayRecorder::~ReplayRecorder() {
    if (!finished_) finish();
}

// Writes the pending run of equal frames: three of 0.5 s become "frames 0.5 3", a single one
// "frames 0.5". Everything that writes another line calls this first, or the line would land
// before frames that had already played.
void ReplayRecorder::flushFrames() {
    if (!pendingCount_) return;
    out_ << "frames " << number(pendingDt_, 17);
    if (pendingCount_ > 1) out_ << ' ' << pendingCount_;
    out_ << '\n';
    pendingCount_ = 0;
}

// An unknown key writes no line but still ends the current run of frames. That is harmless,
// because parse joins neighbouring runs of the same step.
void ReplayRecorder::input(const InputEvent& e) {
    flushFrames();
    if (e.kind == InputEvent::Kind::Touch)
        out_ << "touch " << e.id << ' ' << nameOf(PHASES, e.phase) << ' ' << number(e.location.x, 9) << ' '
             << number(e.location.y, 9) << '\n';
    else if (e.key != KeyCode::Unknown)
        out_ << "key " << nameOf(KEYS, e.key) << ' ' << (e.pressed ? "down" : "up") << '\n';
}

void ReplayRecorder::window(bool active) {
    flushFrames();
    out_ << "window " << (active ? "active" : "inactive") << '\n';
}

// Frames are only counted here and written later. The steps are compared exactly, since a replay
// needs the same doubles. pendingDt_ changes after the flush, which still needs the old step: 0.5,
// 0.5, 0.25 writes "frames 0.5 2" and leaves 0.25 pending.
void ReplayRecorder::frame(double dt) {
    if (pendingCount_ && dt != pendingDt_) flushFrames();
    pendingDt_ = dt;
    ++pendingCount_;
}

void ReplayRecorder::result(const GameResult& r) {
    flushFrames();
    out_ << "result " << ++games_ << ' ' << quoteWord(r.score) << ' ' << quoteWord(r.combo) << ' '
         << quoteWord(r.coin) << '\n';
    out_.flush(); // a run that dies later keeps its games
}

// A second call writes nothing more. An earlier failure stays in ok_, and the stream is tested
// again after close, which can fail while writing out the last data.
bool ReplayRecorder::finish() {
    if (finished_) return ok_;
    finished_ = true;
    flushFrames();
    out_ << "end\n";
    out_.flush();
    ok_ = ok_ && bool(out_);
    out_.close();
    return ok_ && !out_.fail();
}

// Plays every event up to the next frame, then hands out that frame's step. For a touch followed
// by 3 frames of 0.5 s, the first call dispatches the touch and returns true with dt 0.5; the next
// two calls only count down. At the end of the recording it returns false and leaves dt alone,
// after dispatching any events behind the last frame.
bool ReplayPlayback::nextFrame(engine::Director& d, engine::platform::GameSuspension& suspension,
                               double& dt) {
    while (framesLeft_ == 0) {
        if (next_ >= rec_.records.size()) return false;
        const ReplayRecord& r = rec_.records[next_++];
        switch (r.kind) {
        case ReplayRecord::Kind::Touch:
            d.getEventDispatcher().dispatchTouch(TouchPhase(r.code), r.n, engine::Vec2(r.at[0], r.at[1]));
            break;
        case ReplayRecord::Kind::Key:
            d.getEventDispatcher().dispatchKey(KeyCode(r.code), r.pressed);
            break;
        case ReplayRecord::Kind::WindowInactive:
            suspension.suspend(d);
            break;
        case ReplayRecord::Kind::WindowActive:
            suspension.resume(d);
            break;
        case ReplayRecord::Kind::Frames:
            framesLeft_ = r.n;
            dt_ = r.dt;
            break;
        // Nothing to play: checkResult compares games through the results list, not through this
        // record.
        case ReplayRecord::Kind::Result:
            break;
        }
    }
    // parse admits only counts of 1 or more, so a run that ended the loop has a frame to give.
    --framesLeft_;
    dt = dt_;
    return true;
}

// Returns true when the watcher reports no result for this scene or when the result matches. Each
// reported result is stored before the comparison, so the size of seen_ is the number of the game
// just ended, counted from 1.
bool ReplayPlayback::checkResult(engine::Node* scene, std::string& error) {
    std::optional<GameResult> r = watcher_.look(scene);
    if (!r) return true;
    seen_.push_back(*r);
    size_t game = seen_.size();
    if (game <= rec_.results.size()) {
        const ReplayCheckpoint& rec = rec_.results[game - 1];
        if (rec.result == *r) return true;
        error = "replay:" + std::to_string(rec.line) + ": game " + std::to_string(game) +
                " differs from its recording: recorded " + describe(rec.result) + "; replayed " +
                describe(*r);
        return false;
    }
    // The replay finished more games than were recorded, so there is no line to point to.
    error = "replay: game " + std::to_string(game) + " ended (" + describe(*r) +
            ") where the recording has no result " + std::to_string(game);
    return false;
}

// Meant for the end of a replay, since checkResult cannot notice a game that never ends. It
// reports the first one missing: with 3 recorded and 1 seen, that is game 2, at results[1].
bool ReplayPlayback::checkAllResultsSeen(std::string& error) const {
    if (seen_.size() >= rec_.results.size()) return true;
    size_t game = seen_.size() + 1;
    const ReplayCheckpoint& rec = rec_.results[game - 1];
    error = "replay:" + std::to_string(rec.line) + ": game " + std::to_string(game) +
            " never ended in the replay (recorded " + describe(rec.result) + ")";
    return false;
}

} // namespace shell
