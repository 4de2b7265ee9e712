// Option parsing: every mistake gets a message that names the option and what it wants.
#include "shell/Options.h"

#include "engine/base/ShownText.h"

#include <cstdlib>
#include <functional>
#include <map>

namespace shell {

// Turns the program's arguments into an Options value or one error message, and holds the help
// text. parseOptions walks the arguments and hands each to applyArgument, which splits off a
// "=value" part, finds the option's row in a static table and runs that row's setter. A setter
// checks the text and stores it, or returns the second half of an error sentence that
// applyArgument completes with the option's name. Parsing stops at the first error, and
// combinations of options are judged only once the whole line has been read. A new option needs a
// row in the table and a line in this text, which is kept by hand.
std::string usageText() {
    return "Usage: pippalo [options]\n"
           "\n"
           "  --help                 show this help and quit\n"
           "  --version              show the version and quit\n"
           "  --height 960|1136      design height (the width is always 640; default 960)\n"
           "  --headless             no window and no audio device; frames of exactly 1/60 s, as fast as "
           "possible\n"
           "  --seconds N            quit after N seconds of game time (1/60 to 1000000)\n"
           "  --screenshot FILE      save the last frame as PNG when quitting\n"
           "  --dump FILE            write the scene tree (as the script runner's dump) when quitting\n"
           "  --draw-threads N       headless drawing on N threads, 1 to 16 (default: one per core, at\n"
           "                         most 4); the game is the same on any number\n"
           "  --data-dir DIR         keep settings and saves in DIR instead of the user's data folder\n"
           "  --debug                debug mode (debug log output, errors raised)\n"
           "  --mem-report           memory reports\n"
           "  --clock EPOCH          the calendar clock starts at EPOCH (seconds since 1970, at most the\n"
           "                         year 9999) and moves with game time, so runs repeat exactly\n"
           "  --script FILE          run a QA script (implies --headless); exit 0 passed, 1 failed, 2 "
           "malformed\n"
           "  --sandbox-store        purchases succeed after 1 s, for trying the flow\n"
           "  --fullscreen           start in full screen (F11 toggles)\n"
           "  --renderer auto|sdl|engine  what draws the window: SDL's renderer, the engine's own\n"
           "                         rasterizer, or (auto, the default) SDL's only where it has a\n"
           "                         hardware renderer that is not a software rasteriser\n"
           "  --server HOST:PORT     the game server (default 127.0.0.1:7770)\n"
           "  --autoplay             the demo player plays from the title on (agrees to the terms, buys\n"
           "                         energy when coins allow) and prints each game's result\n"
           "  --games N              with --autoplay: quit after N games\n"
           "  --idle                 with --autoplay: go through the menus but leave the field alone\n"
           "                         (a game nobody plays, to compare with)\n"
           "  --record FILE          record the run (profile, clock, frames, touches, keys, results)\n"
           "  --replay FILE          play a recording back on a copy of its profile; exit 1 when a\n"
           "                         result differs from the recorded one or it is interrupted, 2 for\n"
           "                         a damaged file\n"
           "\n"
           "In the window the mouse is a finger, Escape is the back key, F11 toggles full screen.\n";
}

namespace {

/// One option of the command line: a flag, or one that takes a value and says what is wrong with a
/// bad one (an empty text for a good one).
struct OptionRule {
    const char* name;
    // Each row of the table fills in either this or value and leaves the other empty.
    // applyArgument tests this one to learn whether the option takes a value.
    std::function<void(Options&)> flag;
    std::function<std::string(Options&, const std::string&)> value;
};

// Empty text is not a number here, which is what makes "5." and "." fail in decimalNumber.
bool allDigits(const std::string& v) {
    return !v.empty() && v.find_first_not_of("0123456789") == std::string::npos;
}

/// A whole number written in plain decimal digits (no sign, blank, base prefix or exponent), from lo
/// to hi; nothing for any other text.
std::optional<int64_t> wholeNumber(const std::string& v, int64_t lo, int64_t hi) {
    // Eighteen digits always fit in an int64_t, so strtoll below cannot overflow. Leading zeros
    // count towards the length but are otherwise harmless: "007" reads as 7.
    if (!allDigits(v) || v.size() > 18) return std::nullopt;
    int64_t n = std::strtoll(v.c_str(), nullptr, 10);
    if (n < lo || n > hi) return std::nullopt;
    return n;
}

/// A number written in plain decimal: digits with an optional fraction ("5", "0.25", ".5").
std::optional<double> decimalNumber(const std::string& v) {
    size_t dot = v.find('.');
    // Without a dot, whole is the entire text and fraction stays empty. Only the first dot splits,
    // so "1.2.3" leaves "2.3" as the fraction, which fails the digit test.
    std::string whole = v.substr(0, dot), fraction = dot == std::string::npos ? "" : v.substr(dot + 1);
    // With a dot, the whole part may be missing but the fraction may not: ".5" passes, "5." does
    // not. Signs, exponents, "inf" and "nan" fail as well, although strtod would accept them.
    bool ok = dot == std::string::npos ? allDigits(whole)
                                       : (whole.empty() || allDigits(whole)) && allDigits(fraction);
    if (!ok || whole.size() > 18) return std::nullopt;
    return std::strtod(v.c_str(), nullptr);
}

// The pointer to member lets one lambda serve every plain switch. A flag can only be turned on, so
// repeating it changes nothing.
OptionRule flagOption(const char* name, bool Options::*member) {
    return {name, [member](Options& o) { o.*member = true; }, {}};
}

/// A file or folder name: anything but empty.
OptionRule pathOption(const char* name, std::string Options::*member, const char* ifEmpty) {
    return {name, {}, [member, ifEmpty](Options& o, const std::string& v) -> std::string {
                // The value is stored before it is judged. An empty one ends the parse with an
                // error, and an option given twice keeps its last value.
                o.*member = v;
                return v.empty() ? ifEmpty : "";
            }};
}

std::string setHeight(Options& o, const std::string& v) {
    // Comparing the text itself means atoi only ever sees these two spellings; "0960" is refused.
    if (v != "960" && v != "1136") return "must be 960 or 1136";
    o.height = std::atoi(v.c_str());
    return "";
}

std::string setSeconds(Options& o, const std::string& v) {
    // A run shorter than one frame would show nothing at all.
    constexpr double FRAME = 1.0 / 60.0;
    std::optional<double> s = decimalNumber(v);
    // The optional is tested first because the comparisons read through it. One frame is about
    // 0.01667 s, so "0.016" is refused and "0.017" passes.
    if (!s || *s < FRAME || *s > MAX_SECONDS)
        return "must be a decimal number of seconds from one frame (1/60) to 1000000";
    o.seconds = *s;
    return "";
}

std::string setDrawThreads(Options& o, const std::string& v) {
    // 0 is refused because in Options it stands for the automatic choice, one thread per core up
    // to 4.
    auto n = wholeNumber(v, 1, MAX_DRAW_THREADS);
    if (!n) return "must be a whole number of threads from 1 to 16";
    o.drawThreads = int(*n);
    return "";
}

std::string setRenderer(Options& o, const std::string& v) {
    // Built on the first call and kept. The lookup is exact, so "SDL" in capitals is refused.
    static const std::map<std::string, RendererChoice> choices = {
        {"auto", RendererChoice::Auto}, {"sdl", RendererChoice::Sdl}, {"engine", RendererChoice::Engine}};
    auto it = choices.find(v);
    if (it == choices.end()) return "must be auto, sdl or engine";
    o.renderer = it->second;
    return "";
}

std::string setClock(Options& o, const std::string& v) {
    // 0 is a valid start, the first second of 1970. The field is an optional so that this differs
    // from no --clock at all.
    auto e = wholeNumber(v, 0, MAX_CLOCK);
    if (!e) return "must be a whole number of seconds since 1970, at most 253402300799 (the year 9999)";
    o.clock = *e;
    return "";
}

std::string setGames(Options& o, const std::string& v) {
    // 0 is refused because Options uses it for playing on without a limit. The upper bound keeps
    // the cast to int in range.
    auto n = wholeNumber(v, 1, 1000000);
    if (!n) return "must be a whole number of games above 0";
    o.games = int(*n);
    return "";
}

std::string setServer(Options& o, const std::string& v) {
    // Splitting at the last colon lets the host contain colons itself: "::1:7770" gives host "::1"
    // and port 7770. A colon at position 0 would mean an empty host.
    size_t colon = v.rfind(':');
    if (colon == std::string::npos || colon == 0) return "must be HOST:PORT";
    // The port is parsed only to check it; the whole HOST:PORT text is what gets stored.
    if (!wholeNumber(v.substr(colon + 1), 1, 65535)) return "must be HOST:PORT with a port from 1 to 65535";
    o.server = v;
    return "";
}

// The table is built on the first call and lives until the program ends, so the pointers
// findOption returns into it stay valid. The names are distinct, so the order of the rows does not
// matter.
const std::vector<OptionRule>& optionTable() {
    static const std::vector<OptionRule> table = {
        flagOption("--help", &Options::help),
        flagOption("--version", &Options::version),
        flagOption("--headless", &Options::headless),
        flagOption("--debug", &Options::debug),
        flagOption("--mem-report", &Options::memReport),
        flagOption("--sandbox-store", &Options::sandboxStore),
        flagOption("--fullscreen", &Options::fullscreen),
        flagOption("--autoplay", &Options::autoplay),
        flagOption("--idle", &Options::idle),
        {"--height", {}, setHeight},
        {"--seconds", {}, setSeconds},
        pathOption("--screenshot", &Options::screenshot, "must name a file"),
        pathOption("--dump", &Options::dump, "must name a file"),
        {"--draw-threads", {}, setDrawThreads},
        pathOption("--data-dir", &Options::dataDir, "must name a folder"),
        {"--renderer", {}, setRenderer},
        {"--clock", {}, setClock},
        pathOption("--script", &Options::script, "must name a file"),
        pathOption("--record", &Options::record, "must name a file"),
        pathOption("--replay", &Options::replay, "must name a file"),
        {"--games", {}, setGames},
        {"--server", {}, setServer},
    };
    return table;
}

// Names must match in full; there are no abbreviations. Null means there is no such option.
const OptionRule* findOption(const std::string& name) {
    for (const OptionRule& rule : optionTable())
        if (name == rule.name) return &rule;
    return nullptr;
}

/// Options that cannot go together; empty when they can.
std::string conflicts(const Options& o) {
    // games is 0 unless --games was given, since setGames refuses 0. When both options are there
    // without --autoplay, the message names --games.
    if ((o.games || o.idle) && !o.autoplay)
        return std::string(o.games ? "--games" : "--idle") + " needs --autoplay";
    if (o.autoplay && !o.script.empty()) return "--autoplay and --script cannot be used together";
    if (!o.replay.empty() && (o.autoplay || !o.script.empty() || !o.record.empty()))
        return "--replay plays a recording by itself: not with --autoplay, --script or --record";
    if (!o.record.empty() && !o.script.empty()) return "--record and --script cannot be used together";
    if (!o.replay.empty() && !o.dataDir.empty())
        return "--replay plays on a copy of the recorded profile: not with --data-dir";
    return "";
}

/// Applies one argument (and the value after it, for an option that takes one); an error or "".
std::string applyArgument(const std::vector<std::string>& args, size_t& i, Options& o) {
    std::string a = args[i];
    std::optional<std::string> value;
    // Only arguments starting with "--" are split, at the first "=", so "--data-dir=a=b" names the
    // folder "a=b". "--dump=" yields a value that is present but empty, which differs from no
    // value and is answered with "must name a file".
    if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
        value = a.substr(eq + 1);
        a = a.substr(0, eq);
    }
    const OptionRule* rule = findOption(a);
    if (!rule)
        return a.rfind("-", 0) == 0 ? "unknown option " + engine::shownText(a)
                                    : "unexpected argument " + engine::shownText(a);
    if (rule->flag) {
        // Catches "--debug=1"; a flag never looks at the argument after it.
        if (value) return a + " takes no value";
        rule->flag(o);
        return "";
    }
    if (!value) {
        if (i + 1 >= args.size()) return a + " needs a value";
        // i belongs to the loop in parseOptions, and moving it here keeps the value from being
        // parsed as an argument of its own. The next argument is taken whatever it looks like,
        // even if it starts with "--".
        value = args[++i];
    }
    std::string e = rule->value(o, *value);
    // Joins the parts into one sentence: "--height" with "800" gives "--height must be 960 or 1136
    // (got ...)", ending in the value as shownText prints it.
    return e.empty() ? "" : a + " " + e + " (got " + engine::shownText(*value) + ")";
}

} // namespace

// Conflicts are checked after the loop, so the order of the options on the command line does not
// matter. On an error the options hold whatever was applied up to then; callers should test ok()
// first.
ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions r;
    for (size_t i = 0; i < args.size() && r.error.empty(); ++i)
        r.error = applyArgument(args, i, r.options);
    if (!r.ok()) return r;
    if (!r.options.script.empty()) r.options.headless = true;
    r.error = conflicts(r.options);
    return r;
}

} // namespace shell
