// Touches of scripts use one finger (id 0), like the desktop's mouse.
#include "shell/qa/ScriptRunner.h"

#include "engine/base/ShownText.h"
#include "engine/core/Director.h"
#include "native/Clock.h"
#include "native/PreferenceStore.h"
#include "shell/QuotedWords.h"
#include "shell/SceneInspector.h"
#include "shell/SceneLookup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace shell {

using engine::Director;
using engine::TouchPhase;
using engine::Vec2;

namespace {

// Every touch in the file uses this one id, so the single flag touching_ is enough to tell whether
// a finger is still down from an earlier command.
constexpr int kFinger = 0;
// Bounds of the numbers a script may give: a day of game time, a hundred years of calendar time,
// coordinates far outside any screen.
constexpr double kMaxWaitSeconds = 86400;
// 86400 s at 60 frames each is 5184000, the figure in the error text for "frames". It fits an int,
// which execute relies on when it narrows the count.
constexpr int64_t kMaxFrames = int64_t(86400) * 60;
// 36525 days (a hundred years of 365.25 days) times 86400 s.
constexpr int64_t kMaxClockStep = 3155760000;
constexpr double kMaxSwipeSeconds = 60;
constexpr double kMaxCoordinate = 100000;

// Carriage returns count as blanks here, because getline removes only the newline and a script
// with CRLF line ends would otherwise keep one in its raw texts.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The whole string must be consumed, so "1.5x" fails. The empty string needs its own check: strtod
// would stop at its terminating zero and it would pass as 0. isfinite refuses "inf", "nan" and
// overflows such as "1e999". v is written even when the result is false.
bool toNumber(const std::string& s, double& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(v);
}

/// A whole number from 0 to max, in 64 bits (a clock step does not fit a 32-bit long).
bool toCount(const std::string& s, int64_t& v, int64_t max) {
    // strtoll accepts a leading sign itself, and "-5" would then pass the test against max, so
    // signs are refused first.
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would make a good number look out of range.
    errno = 0;
    v = std::strtoll(s.c_str(), &end, 10);
    return end && *end == '\0' && errno == 0 && v <= max;
}

std::string quote(const std::string& s) {
    return "\"" + s + "\"";
}

/// The text after the first `skip` tokens of a line's body; a wholly quoted rest is unquoted.
std::string restAfter(const std::string& body, const std::vector<Token>& tokens, size_t skip) {
    // Nothing follows the skipped tokens, so the text is empty: "expect text label" demands an
    // empty text, and a bare "echo" prints an empty line.
    if (tokens.size() <= skip) return "";
    size_t from = skip == 0 ? 0 : tokens[skip - 1].end;
    std::string raw = trim(body.substr(from));
    // Only a single remaining token that opens with a quote gives its token text. With several
    // tokens the raw text stays as typed, so echo a  b keeps both spaces, and echo "a" "b" keeps
    // its quotes.
    if (tokens.size() == skip + 1 && !raw.empty() && raw.front() == '"') return tokens[skip].text;
    return raw;
}

} // namespace

// The streams are held by reference and must outlive the runner. stepFrame is called without a
// test for emptiness, so it must hold a callable.
ScriptRunner::ScriptRunner(std::function<void()> stepFrame, std::ostream& out, std::ostream& err)
    : stepFrame_(std::move(stepFrame)), out_(out), err_(err) {}

// Checks each line's verb, argument count and number ranges, so that execute can index and convert
// arguments without checking again. A new verb therefore needs a branch both here and in execute.
// On failure, out still holds the commands of the lines before the bad one.
bool ScriptRunner::parse(const std::string& text, std::vector<Command>& out, std::string& error) {
    out.clear();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        // Counted before blank lines are skipped, so the number in a message matches the line in
        // the script.
        ++lineNo;
        std::vector<Token> tok;
        std::string body;
        // Returns false so that a caller can set the message and leave parse in one statement.
        auto bad = [&](const std::string& why) {
            error = "script:" + std::to_string(lineNo) + ": " + why;
            return false;
        };
        if (!tokenize(line, tok, body)) return bad("unclosed quote");
        if (tok.empty()) continue;
        Command c;
        c.line = lineNo;
        c.verb = tok[0].text;
        for (size_t i = 1; i < tok.size(); ++i)
            c.args.push_back(tok[i].text);
        size_t n = c.args.size();
        const std::string& v = c.verb;
        // Indexes args directly, so callers test the argument count first and rely on || to skip
        // this call when there are too few.
        auto coordinates = [&](size_t from, size_t count) {
            for (size_t i = from; i < from + count; ++i) {
                double d;
                if (!toNumber(c.args[i], d) || std::fabs(d) > kMaxCoordinate) return false;
            }
            return true;
        };
        if (v == "wait") {
            double s;
            if (n != 1 || !toNumber(c.args[0], s) || s < 0 || s > kMaxWaitSeconds)
                return bad("wait takes a number of seconds from 0 to 86400");
        } else if (v == "frames") {
            int64_t f;
            if (n != 1 || !toCount(c.args[0], f, kMaxFrames))
                return bad("frames takes a whole number of frames from 0 to 5184000");
        } else if (v == "tap" || v == "press" || v == "where") {
            if (n != 1) return bad(v + " takes one node name");
        } else if (v == "touch" || v == "move" || v == "up") {
            if (n != 2 || !coordinates(0, 2))
                return bad(v + " takes two numbers, X and Y, from -100000 to 100000");
        } else if (v == "swipe") {
            if ((n != 4 && n != 5) || !coordinates(0, 4))
                return bad("swipe takes X1 Y1 X2 Y2 (from -100000 to 100000) and optionally seconds");
            // Used only for the range check. execute reads the argument again and has its own
            // default of 0.2, so the two must be changed together.
            double s = 0.2;
            if (n == 5 && (!toNumber(c.args[4], s) || s <= 0 || s > kMaxSwipeSeconds))
                return bad("the seconds of a swipe must be more than 0 and at most 60");
        } else if (v == "key") {
            if (n != 1 || c.args[0] != "back") return bad("key takes \"back\"");
        } else if (v == "clock") {
            int64_t s;
            // At least one character must follow the plus. Only that first plus is removed before
            // toCount, which refuses another sign, so "+60" passes while "60", "+" and "++60"
            // fail.
            if (n != 1 || c.args[0].size() < 2 || c.args[0][0] != '+' ||
                !toCount(c.args[0].substr(1), s, kMaxClockStep))
                return bad("clock takes +SECONDS, a whole number of seconds to move forward (at most "
                           "3155760000, a hundred years)");
        } else if (v == "enter") {
            // Only the presence of a scene name is checked here. Whether the scene can be entered
            // with these arguments shows when the command runs.
            if (n < 1) return bad("enter takes a scene name and its arguments");
        } else if (v == "expect") {
            if (n < 2) return bad("expect takes what to check and a name");
            const std::string& what = c.args[0];
            if (what == "scene" || what == "visible" || what == "hidden" || what == "absent") {
                if (n != 2) return bad("expect " + what + " takes one name");
            } else if (what == "frame") {
                if (n != 3) return bad("expect frame takes a name and a frame");
            } else if (what == "text" || what == "pref") {
                // The three skipped tokens are "expect", the kind of check and the name; what
                // follows is the expected value, spaces included.
                c.rest = restAfter(body, tok, 3);
            } else {
                return bad("unknown check " + engine::shownText(what) +
                           " (scene, text, frame, visible, hidden, absent, pref)");
            }
        } else if (v == "dump") {
            if (n > 1) return bad("dump takes at most a file name");
        } else if (v == "screenshot") {
            if (n != 1) return bad("screenshot takes a file name");
        } else if (v == "echo") {
            c.rest = restAfter(body, tok, 1);
        } else {
            return bad("unknown command " + engine::shownText(v));
        }
        // Must stay the last use of c in the loop: v refers to c.verb, which the move leaves
        // unspecified.
        out.push_back(std::move(c));
    }
    return true;
}

bool ScriptRunner::readFile(const std::string& path, std::string& text, std::string& error) {
    // Non-blocking, so that a FIFO or a device cannot hold the open; only a regular file is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = "script: cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = false;
    // Type and size are taken from the open descriptor rather than the path, so they describe the
    // very file that is read below, even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0)
        error = "script: cannot read " + path + ": " + std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        error = "script: cannot read " + path + ": not a regular file";
    else if (st.st_size > MAX_SCRIPT_BYTES)
        error = "script: " + path + " is larger than " + std::to_string(MAX_SCRIPT_BYTES / 1024) + " KiB";
    else {
        text.clear();
        char buf[65536];
        ok = true;
        for (;;) {
            ssize_t got = ::read(fd, buf, sizeof buf);
            // A signal that arrives before any data was read is no error, so the read is simply
            // repeated.
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                error = "script: cannot read " + path + ": " + std::strerror(errno);
                ok = false;
                break;
            }
            if (got == 0) break;
            // The size test follows each append, so text exceeds the limit by at most one buffer
            // (64 KiB) before reading stops. On that failure the partial text stays in the
            // caller's string.
            text.append(buf, size_t(got));
            // The file may grow while it is read.
            if (text.size() > size_t(MAX_SCRIPT_BYTES)) {
                error =
                    "script: " + path + " is larger than " + std::to_string(MAX_SCRIPT_BYTES / 1024) + " KiB";
                ok = false;
                break;
            }
        }
    }
    ::close(fd);
    return ok;
}

// Returns MALFORMED before any frame has run when a line does not parse. Otherwise the commands
// run in order, and the first result other than OK ends the run and becomes its exit code.
int ScriptRunner::run(const std::string& text) {
    std::vector<Command> commands;
    std::string error;
    if (!parse(text, commands, error)) {
        err_ << error << '\n';
        return MALFORMED;
    }
    for (auto& c : commands) {
        if (int rc = execute(c); rc != OK) return rc;
        // An interrupted frames() just returns early and its command still reports OK; this test
        // is what turns that into a failed run.
        if (interrupted()) return fail(c, "interrupted");
        // The game gave up (an asset it cannot go on without): the rest of the script cannot pass.
        if (!Director::getInstance()->failure().empty()) return FAILED;
    }
    return OK;
}

// The flag is looked at before each frame, so even a wait of a day ends within one frame of an
// interrupt.
void ScriptRunner::frames(int n) {
    for (int i = 0; i < n && !interrupted(); ++i)
        stepFrame_();
}

// Returns FAILED so that a check can report and leave execute in one statement. The flush brings
// the message out even if the process ends soon after.
int ScriptRunner::fail(const Command& c, const std::string& message) {
    err_ << "script:" << c.line << ": " << message << '\n';
    err_.flush();
    return FAILED;
}

// Runs one command that parse has accepted. The chain has no final else because unknown verbs
// never get past parse, and checks that hold fall through to the OK at the end.
int ScriptRunner::execute(const Command& c) {
    auto* d = Director::getInstance();
    auto& input = d->getEventDispatcher();
    auto num = [&](size_t i) { return std::strtod(c.args[i].c_str(), nullptr); };
    const std::string& v = c.verb;
    // Fetched afresh for each command, so a scene switched in during the frames of one command is
    // the one the next command searches.
    engine::Node* scene = d->getRunningScene();

    if (v == "wait") {
        frames(int(std::lround(num(0) * 60)));
    } else if (v == "frames") {
        frames(int(std::strtoll(c.args[0].c_str(), nullptr, 10)));
    } else if (v == "tap" || v == "press") {
        engine::Node* n = findTopmostVisible(scene, c.args[0]);
        if (!n) {
            // Affects the message only: it tells a node that exists but is hidden from a name that
            // is not in the tree.
            bool exists = !findNodes(scene, c.args[0]).empty();
            return fail(c, "expected a visible " + c.args[0] + " to " + v + " got " +
                               (exists ? "only hidden ones" : "none"));
        }
        Vec2 p = centreOf(*n);
        // A finger left down by "press" or "touch" is lifted first, so that the dispatcher gets an
        // end for the old touch before another begins with the same id.
        if (touching_) input.dispatchTouch(TouchPhase::Ended, kFinger, p);
        input.dispatchTouch(TouchPhase::Began, kFinger, p);
        // "press" leaves the finger down for later commands. "tap" lifts it at once, with no frame
        // between the two events.
        touching_ = v == "press";
        if (!touching_) input.dispatchTouch(TouchPhase::Ended, kFinger, p);
    } else if (v == "touch") {
        if (touching_) input.dispatchTouch(TouchPhase::Ended, kFinger, Vec2(float(num(0)), float(num(1))));
        input.dispatchTouch(TouchPhase::Began, kFinger, Vec2(float(num(0)), float(num(1))));
        touching_ = true;
    } else if (v == "move") {
        input.dispatchTouch(TouchPhase::Moved, kFinger, Vec2(float(num(0)), float(num(1))));
    } else if (v == "up") {
        input.dispatchTouch(TouchPhase::Ended, kFinger, Vec2(float(num(0)), float(num(1))));
        touching_ = false;
    } else if (v == "swipe") {
        Vec2 a(float(num(0)), float(num(1))), b(float(num(2)), float(num(3)));
        double seconds = c.args.size() == 5 ? num(4) : 0.2;
        // At least one step, since a very short swipe rounds to none: 0.005 s is 0.3 frames. The
        // default of 0.2 s gives 12 steps.
        int steps = std::max(1, int(std::lround(seconds * 60)));
        if (touching_) input.dispatchTouch(TouchPhase::Ended, kFinger, a);
        input.dispatchTouch(TouchPhase::Began, kFinger, a);
        for (int i = 1; i <= steps; ++i) {
            // The frame runs before each move, so the touch is seen down for a frame before it
            // travels. With 12 steps, step 3 lies a quarter of the way along and step 12 is
            // exactly b, where the finger is then lifted.
            stepFrame_();
            float t = float(i) / float(steps);
            input.dispatchTouch(TouchPhase::Moved, kFinger, a + (b - a) * t);
        }
        input.dispatchTouch(TouchPhase::Ended, kFinger, b);
        touching_ = false;
    } else if (v == "key") {
        input.dispatchKey(engine::KeyCode::Back, true);
        input.dispatchKey(engine::KeyCode::Back, false);
    } else if (v == "clock") {
        // The + 1 skips the plus sign that parse insisted on.
        native::Clock::getInstance().advance(std::strtoll(c.args[0].c_str() + 1, nullptr, 10));
    } else if (v == "enter") {
        std::string error;
        std::vector<std::string> args(c.args.begin() + 1, c.args.end());
        // A scene that cannot be entered counts as a malformed script, not a failed check,
        // although earlier commands have already run.
        if (!SceneLookup::getInstance().enter(c.args[0], args, error)) {
            err_ << "script:" << c.line << ": cannot enter " << engine::shownText(c.args[0]) << ": " << error
                 << '\n';
            return MALFORMED;
        }
        // The switch happens at the next frame's switch point.
        stepFrame_();
    } else if (v == "expect") {
        const std::string& what = c.args[0];
        const std::string& name = c.args[1];
        if (what == "scene") {
            std::string got = SceneLookup::getInstance().nameOf(d->getRunningScene());
            if (got != name) return fail(c, "expected scene " + quote(name) + " got " + quote(got));
        } else if (what == "text") {
            engine::Node* n = findPreferVisible(scene, name);
            if (!n)
                return fail(c,
                            "expected text " + quote(c.rest) + " of " + name + " got no node named " + name);
            if (n->getInspectText() != c.rest)
                return fail(c, "expected text " + quote(c.rest) + " of " + name + " got " +
                                   quote(n->getInspectText()));
        } else if (what == "frame") {
            engine::Node* n = findPreferVisible(scene, name);
            if (!n)
                return fail(c, "expected frame " + quote(c.args[2]) + " of " + name + " got no node named " +
                                   name);
            std::string got = n->getInspectFrame();
            const std::string& want = c.args[2];
            // The wanted frame may be the whole name or its last part after a slash:
            // "demo_lamp_on" matches "x/demo_lamp_on", but "lamp_on" does not. The size test comes
            // first because it keeps the subtractions from wrapping below zero.
            bool same = got == want || (got.size() > want.size() &&
                                        got.compare(got.size() - want.size(), want.size(), want) == 0 &&
                                        got[got.size() - want.size() - 1] == '/');
            if (!same) return fail(c, "expected frame " + quote(want) + " of " + name + " got " + quote(got));
        } else if (what == "visible" || what == "hidden" || what == "absent") {
            auto found = findNodes(scene, name);
            bool anyVisible = false;
            for (auto& f : found)
                anyVisible = anyVisible || f.visible;
            // Several nodes may share the name. One visible node makes the answer "visible";
            // "hidden" means that at least one exists and none is visible.
            std::string got = found.empty() ? "absent" : anyVisible ? "visible" : "hidden";
            if (got != what) return fail(c, "expected " + name + " " + what + " got " + got);
        } else if (what == "pref") {
            std::string got = native::PreferenceStore::getInstance()->getStringForKey(name);
            if (got != c.rest)
                return fail(c, "expected pref " + name + " " + quote(c.rest) + " got " + quote(got));
        }
    } else if (v == "dump") {
        std::string text = dumpTree(scene);
        if (c.args.empty()) {
            out_ << text;
            out_.flush();
        } else {
            std::ofstream f(c.args[0], std::ios::binary);
            f << text;
            if (!f) return fail(c, "expected to write the dump to " + c.args[0] + " got an error");
        }
    } else if (v == "screenshot") {
        if (!d->getRenderer()->saveScreenshot(c.args[0]))
            return fail(c, "expected a screenshot in " + c.args[0] + " got nothing saved");
    } else if (v == "echo") {
        out_ << c.rest << '\n';
        out_.flush();
    } else if (v == "where") {
        // Uses the same lookup and centre as "tap", so the printed point is where a tap on this
        // name would land, rounded to whole numbers.
        engine::Node* n = findTopmostVisible(scene, c.args[0]);
        if (!n) return fail(c, "expected a visible " + c.args[0] + " got none");
        Vec2 p = centreOf(*n);
        out_ << c.args[0] << ' ' << std::lround(p.x) << ' ' << std::lround(p.y) << '\n';
        out_.flush();
    }
    return OK;
}

} // namespace shell
