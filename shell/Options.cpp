// Option parsing: every mistake gets a message that names the option and what it wants.
#include "shell/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace shell {

// The whole help is one string, joined by the compiler from adjacent literals, so a line ends only
// where \n is written. The limits it quotes (1000000 seconds, 16 threads, the year 9999) are typed
// out again here and in the error messages below; a changed bound must be changed in all of these
// places.
std::string usageText() {
    return "Usage: pippalo [options]\n"
           "\n"
           "  --help                 show this help and quit\n"
           "  --version              show the version and quit\n"
           "  --height 960|1136      design height (the width is always 640; default 960)\n"
           "  --headless             no window and no audio device; frames of exactly 1/60 s, as fast as "
           "possible\n"
           "  --seconds N            quit after N seconds of game time (at most 1000000)\n"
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
           "                         result differs from the recorded one, 2 for a damaged file\n"
           "\n"
           "In the window the mouse is a finger, Escape is the back key, F11 toggles full screen.\n";
}

namespace {
/// A whole number written in decimal, from lo to hi; nothing for any other text.
std::optional<int64_t> wholeNumber(const std::string& v, int64_t lo, int64_t hi) {
    // strtoll sets errno on overflow but never clears it, so a value left by an earlier call would
    // refuse a good number.
    char* end = nullptr;
    errno = 0;
    long long n = std::strtoll(v.c_str(), &end, 10);
    // For "12x" end stops at the x, so trailing text is refused. An empty string leaves end on the
    // terminator and would pass as 0 where lo allows it, hence the separate test.
    if (v.empty() || *end || errno || n < lo || n > hi) return std::nullopt;
    return int64_t(n);
}
} // namespace

// Looks each argument up in two tables, switches and options with a value, whose handlers write
// straight into the result. Parsing stops at the first mistake with error set and the options
// before it already stored, so a caller must look at error before using them. A repeated option
// overwrites its earlier value. --help does not end the parsing: a mistake after it is still
// reported.
ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions r;
    Options& o = r.options;
    using Flag = std::function<void()>;
    using Valued = std::function<std::string(const std::string&)>; // returns an error or ""
    // The handlers hold references to the locals of this call, so both tables are built anew each
    // time and must not outlive it.
    const std::map<std::string, Flag> flags = {
        {"--help", [&] { o.help = true; }},
        {"--version", [&] { o.version = true; }},
        {"--headless", [&] { o.headless = true; }},
        {"--debug", [&] { o.debug = true; }},
        {"--mem-report", [&] { o.memReport = true; }},
        {"--sandbox-store", [&] { o.sandboxStore = true; }},
        {"--fullscreen", [&] { o.fullscreen = true; }},
        {"--autoplay", [&] { o.autoplay = true; }},
        {"--idle", [&] { o.idle = true; }},
    };
    // A file or folder name: anything but empty.
    auto path = [](std::string& into, const char* ifEmpty) -> Valued {
        // into refers to a field of the result, which outlives the handler; ifEmpty is copied,
        // because the parameter itself is gone once path returns.
        return [&into, ifEmpty](const std::string& v) -> std::string {
            into = v;
            return v.empty() ? ifEmpty : "";
        };
    };
    const std::map<std::string, Valued> valued = {
        {"--height",
         [&](const std::string& v) -> std::string {
             // Compared as text, so "0960" is refused and atoi only ever sees one of two good
             // numbers.
             if (v == "960" || v == "1136") {
                 o.height = std::atoi(v.c_str());
                 return "";
             }
             return "must be 960 or 1136";
         }},
        {"--seconds",
         [&](const std::string& v) -> std::string {
             char* end = nullptr;
             errno = 0;
             double s = std::strtod(v.c_str(), &end);
             // strtod also reads "nan" and "inf". Both range comparisons are false for a NaN, so
             // only isfinite stops it. Exponents are welcome: "1e3" gives 1000 seconds.
             if (v.empty() || *end || errno || !std::isfinite(s) || s <= 0 || s > MAX_SECONDS)
                 return "must be a number of seconds above 0 and at most 1000000";
             o.seconds = s;
             return "";
         }},
        {"--screenshot", path(o.screenshot, "must name a file")},
        {"--dump", path(o.dump, "must name a file")},
        {"--draw-threads",
         [&](const std::string& v) -> std::string {
             auto n = wholeNumber(v, 1, MAX_DRAW_THREADS);
             if (!n) return "must be a whole number of threads from 1 to 16";
             o.drawThreads = int(*n);
             return "";
         }},
        {"--data-dir", path(o.dataDir, "must name a folder")},
        {"--renderer",
         [&](const std::string& v) -> std::string {
             if (v == "auto")
                 o.renderer = RendererChoice::Auto;
             else if (v == "sdl")
                 o.renderer = RendererChoice::Sdl;
             else if (v == "engine")
                 o.renderer = RendererChoice::Engine;
             else
                 return "must be auto, sdl or engine";
             return "";
         }},
        {"--clock",
         [&](const std::string& v) -> std::string {
             // The upper bound needs more than 32 bits, which is why wholeNumber works in 64.
             auto e = wholeNumber(v, 0, MAX_CLOCK);
             if (!e)
                 return "must be a whole number of seconds since 1970, at most 253402300799 (the year 9999)";
             o.clock = *e;
             return "";
         }},
        {"--script", path(o.script, "must name a file")},
        {"--record", path(o.record, "must name a file")},
        {"--replay", path(o.replay, "must name a file")},
        {"--games",
         [&](const std::string& v) -> std::string {
             auto n = wholeNumber(v, 1, 1000000);
             if (!n) return "must be a whole number of games above 0";
             o.games = int(*n);
             return "";
         }},
        {"--server",
         [&](const std::string& v) -> std::string {
             // The last colon splits host from port, so a host may hold colons itself: "::1:7770"
             // gives "::1" and 7770. GameSession splits the stored text by the same rule, and the
             // two must stay alike.
             size_t colon = v.rfind(':');
             if (colon == std::string::npos || colon == 0) return "must be HOST:PORT";
             char* end = nullptr;
             long p = std::strtol(v.c_str() + colon + 1, &end, 10);
             // errno is not needed here: a port too large for a long comes back as LONG_MAX and
             // fails the range test.
             if (colon + 1 == v.size() || *end || p < 1 || p > 65535)
                 return "must be HOST:PORT with a port from 1 to 65535";
             o.server = v;
             return "";
         }},
    };

    for (size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        std::string value;
        bool inlineValue = false;
        // Only the first equals sign splits, so "--dump=a=b.txt" names the file "a=b.txt".
        // "--dump=" counts as an inline empty value, which the handler then refuses, instead of
        // taking the next argument.
        if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = a.substr(eq + 1);
            a = a.substr(0, eq);
            inlineValue = true;
        }
        if (auto f = flags.find(a); f != flags.end()) {
            if (inlineValue) {
                r.error = a + " takes no value";
                return r;
            }
            f->second();
            continue;
        }
        auto v = valued.find(a);
        if (v == valued.end()) {
            // Text without a leading dash was probably meant as a value, so it gets a different
            // message.
            r.error = a.rfind("-", 0) == 0 ? "unknown option " + a : "unexpected argument \"" + a + "\"";
            return r;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return r;
            }
            // The next argument is taken as it stands, even with a leading dash, so "--seconds -1"
            // gets the range message. Advancing i keeps the value from being read as an option.
            value = args[++i];
        }
        // Handlers return only the middle of the message; with the name and value added it reads:
        // --height must be 960 or 1136 (got "5").
        if (std::string e = v->second(value); !e.empty()) {
            r.error = a + " " + e + " (got \"" + value + "\")";
            return r;
        }
    }
    // Set after the loop, so the place of --script among the arguments does not matter.
    if (!o.script.empty()) o.headless = true;
    // Combinations are checked once everything is read, and the first clash found is the one
    // reported. --games accepts nothing below 1, so testing its value also tells whether it was
    // given. --height and --clock pass beside --replay, but GameSession replaces them with the
    // recorded ones.
    if ((o.games || o.idle) && !o.autoplay)
        r.error = std::string(o.games ? "--games" : "--idle") + " needs --autoplay";
    else if (o.autoplay && !o.script.empty())
        r.error = "--autoplay and --script cannot be used together";
    else if (!o.replay.empty() && (o.autoplay || !o.script.empty() || !o.record.empty()))
        r.error = "--replay plays a recording by itself: not with --autoplay, --script or --record";
    else if (!o.record.empty() && !o.script.empty())
        r.error = "--record and --script cannot be used together";
    else if (!o.replay.empty() && !o.dataDir.empty())
        r.error = "--replay plays on a copy of the recorded profile: not with --data-dir";
    return r;
}

} // namespace shell
