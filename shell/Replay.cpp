// The file is read whole before anything runs, so a damaged recording is refused with its line
// before the game starts. Time steps are written with 17 digits and positions with 9, which read
// back to the same doubles and floats.
#include "shell/Replay.h"

#include "engine/core/Director.h"
#include "engine/platform/GameSuspension.h"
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

constexpr const char* MAGIC = "pippalo-replay";
constexpr size_t MAX_FILE = size_t(256) << 20;
constexpr double MAX_COORDINATE = 100000;
constexpr int64_t MAX_COUNT = 1000000000;

const std::pair<TouchPhase, const char*> PHASES[] = {{TouchPhase::Began, "began"},
                                                     {TouchPhase::Moved, "moved"},
                                                     {TouchPhase::Ended, "ended"},
                                                     {TouchPhase::Cancelled, "cancelled"}};
const std::pair<KeyCode, const char*> KEYS[] = {
    {KeyCode::Back, "back"},   {KeyCode::Menu, "menu"}, {KeyCode::Enter, "enter"},
    {KeyCode::Space, "space"}, {KeyCode::F11, "f11"},   {KeyCode::Up, "up"},
    {KeyCode::Down, "down"},   {KeyCode::Left, "left"}, {KeyCode::Right, "right"}};

template <class T, size_t N> const char* nameOf(const std::pair<T, const char*> (&table)[N], T value) {
    for (auto& [v, name] : table)
        if (v == value) return name;
    return "?";
}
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

bool toDouble(const std::string& s, double& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    v = std::strtod(s.c_str(), &end);
    return *end == '\0' && errno == 0 && std::isfinite(v);
}

/// A whole number from min to max. 64 bits in every build: a clock does not fit a 32-bit long.
bool toWhole(const std::string& s, int64_t min, int64_t max, int64_t& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long x = std::strtoll(s.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || x < min || x > max) return false;
    v = int64_t(x);
    return true;
}

std::string describe(const GameResult& r) {
    return "score " + r.score + ", highest combo " + r.combo + ", coins " + r.coin;
}

} // namespace

bool Recording::parse(const std::string& text, Recording& out, std::string& error) {
    out = Recording{};
    std::istringstream in(text);
    std::string line, body;
    std::vector<Token> tok;
    int lineNo = 0;
    bool haveHeight = false, haveClock = false, events = false;
    auto bad = [&](const std::string& why) {
        error = "replay:" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!tokenize(line, tok, body, true)) return bad("unclosed quote");
        if (lineNo == 1) {
            int64_t version = 0;
            if (tok.size() != 2 || tok[0].text != MAGIC) return bad("not a pippalo recording");
            if (!toWhole(tok[1].text, 0, MAX_COUNT, version) || version != VERSION)
                return bad("a recording of version " + tok[1].text + "; this game reads version " +
                           std::to_string(VERSION));
            continue;
        }
        if (tok.empty()) continue;
        if (out.ended) return bad("nothing may follow \"end\"");
        const std::string& v = tok[0].text;
        size_t n = tok.size() - 1;
        auto arg = [&](size_t i) -> const std::string& { return tok[i + 1].text; };
        ReplayRecord r;
        r.line = lineNo;
        if (v == "height" || v == "clock" || v == "pref" || v == "sandbox-store") {
            if (events) return bad(v + " belongs to the header, before the first frame");
            int64_t x = 0;
            if (v == "height") {
                if (n != 1 || !toWhole(arg(0), 0, 100000, x) || (x != 960 && x != 1136))
                    return bad("height takes 960 or 1136");
                out.height = int(x);
                haveHeight = true;
            } else if (v == "clock") {
                if (n != 1 || !toWhole(arg(0), 0, 253402300799, x))
                    return bad("clock takes whole seconds since 1970");
                out.clock = x;
                haveClock = true;
            } else if (v == "pref") {
                if (n != 2) return bad("pref takes a key and a value");
                out.profile[arg(0)] = arg(1);
            } else {
                if (n != 0) return bad("sandbox-store takes nothing");
                out.sandboxStore = true;
            }
            continue;
        }
        if (!haveHeight || !haveClock) return bad("the header needs height and clock before " + v);
        events = true;
        if (v == "touch") {
            int64_t id = 0;
            double x = 0, y = 0;
            r.kind = ReplayRecord::Kind::Input;
            r.input.kind = InputEvent::Kind::Touch;
            if (n != 4 || !toWhole(arg(0), -1000000, 1000000, id) ||
                !valueOf(PHASES, arg(1), r.input.phase) || !toDouble(arg(2), x) || !toDouble(arg(3), y) ||
                std::fabs(x) > MAX_COORDINATE || std::fabs(y) > MAX_COORDINATE)
                return bad("touch takes an id, began|moved|ended|cancelled, and X Y");
            r.input.id = int(id);
            r.input.location = engine::Vec2(float(x), float(y));
        } else if (v == "key") {
            r.kind = ReplayRecord::Kind::Input;
            r.input.kind = InputEvent::Kind::Key;
            if (n != 2 || !valueOf(KEYS, arg(0), r.input.key) || (arg(1) != "down" && arg(1) != "up"))
                return bad("key takes a key name and down|up");
            r.input.pressed = arg(1) == "down";
        } else if (v == "window") {
            if (n != 1 || (arg(0) != "inactive" && arg(0) != "active"))
                return bad("window takes inactive|active");
            r.kind =
                arg(0) == "active" ? ReplayRecord::Kind::WindowActive : ReplayRecord::Kind::WindowInactive;
        } else if (v == "frames") {
            r.kind = ReplayRecord::Kind::Frames;
            if ((n != 1 && n != 2) || !toDouble(arg(0), r.dt) || r.dt <= 0 || r.dt > 1 ||
                (n == 2 && !toWhole(arg(1), 1, MAX_COUNT, r.count)))
                return bad("frames takes a time step (above 0, at most 1 s) and a count of frames");
        } else if (v == "result") {
            int64_t game = 0;
            r.kind = ReplayRecord::Kind::Result;
            int expected = 1;
            for (auto& earlier : out.records)
                if (earlier.kind == ReplayRecord::Kind::Result) ++expected;
            if (n != 4 || !toWhole(arg(0), 1, MAX_COUNT, game))
                return bad("result takes a game number, score, combo and coins");
            if (game != expected)
                return bad("result " + std::to_string(game) + " where result " + std::to_string(expected) +
                           " comes next");
            r.game = int(game);
            r.result = GameResult{arg(1), arg(2), arg(3)};
        } else if (v == "end") {
            if (n != 0) return bad("end takes nothing");
            out.ended = true;
            continue;
        } else {
            return bad("unknown record \"" + v + "\"");
        }
        out.records.push_back(std::move(r));
    }
    if (lineNo == 0) return bad("an empty file is no recording");
    if (!haveHeight || !haveClock) return bad("the header needs height and clock");
    return true;
}

bool Recording::load(const std::string& path, Recording& out, std::string& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = "replay: cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode) || size_t(st.st_size) > MAX_FILE) {
        error = "replay: " + path + " is not a recording file (a regular file of at most 256 MiB)";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    if (!in) {
        error = "replay: cannot read " + path;
        return false;
    }
    return parse(ss.str(), out, error);
}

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

ReplayRecorder::~ReplayRecorder() {
    if (!finished_) finish();
}

void ReplayRecorder::flushFrames() {
    if (!pendingCount_) return;
    out_ << "frames " << number(pendingDt_, 17);
    if (pendingCount_ > 1) out_ << ' ' << pendingCount_;
    out_ << '\n';
    pendingCount_ = 0;
}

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

bool ReplayPlayback::nextFrame(engine::Director& d, engine::platform::GameSuspension& suspension,
                               double& dt) {
    while (framesLeft_ == 0) {
        if (next_ >= rec_.records.size()) return false;
        const ReplayRecord& r = rec_.records[next_++];
        switch (r.kind) {
        case ReplayRecord::Kind::Input:
            if (r.input.kind == InputEvent::Kind::Touch)
                d.getEventDispatcher().dispatchTouch(r.input.phase, r.input.id, r.input.location);
            else
                d.getEventDispatcher().dispatchKey(r.input.key, r.input.pressed);
            break;
        case ReplayRecord::Kind::WindowInactive:
            suspension.suspend(d);
            break;
        case ReplayRecord::Kind::WindowActive:
            suspension.resume(d);
            break;
        case ReplayRecord::Kind::Frames:
            framesLeft_ = r.count;
            dt_ = r.dt;
            break;
        case ReplayRecord::Kind::Result:
            break;
        }
    }
    --framesLeft_;
    dt = dt_;
    return true;
}

bool ReplayPlayback::checkResult(engine::Node* scene, std::string& error) {
    std::optional<GameResult> r = watcher_.look(scene);
    if (!r) return true;
    seen_.push_back(*r);
    int game = int(seen_.size());
    for (auto& rec : rec_.records)
        if (rec.kind == ReplayRecord::Kind::Result && rec.game == game) {
            if (rec.result == *r) return true;
            error = "replay:" + std::to_string(rec.line) + ": game " + std::to_string(game) +
                    " differs from its recording: recorded " + describe(rec.result) + "; replayed " +
                    describe(*r);
            return false;
        }
    error = "replay: game " + std::to_string(game) + " ended (" + describe(*r) +
            ") where the recording has no result " + std::to_string(game);
    return false;
}

bool ReplayPlayback::checkAllResultsSeen(std::string& error) const {
    for (auto& rec : rec_.records)
        if (rec.kind == ReplayRecord::Kind::Result && rec.game > int(seen_.size())) {
            error = "replay:" + std::to_string(rec.line) + ": game " + std::to_string(rec.game) +
                    " never ended in the replay (recorded " + describe(rec.result) + ")";
            return false;
        }
    return true;
}

} // namespace shell
