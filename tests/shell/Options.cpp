// The command line: what each option sets, and a clear message for every mistake.
#include "shell/Options.h"

#include "shell/App.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

using shell::parseOptions;

// Checks the command line at two levels: parseOptions is called directly to see the values or the
// error it gives, and shell::runShell is called with string streams to see the exit code and what
// the user reads. Accepted values are compared field by field, while a mistake is matched by a
// piece of its message, first in the parser's error and then on the error stream. A wrong command
// line gives exit code 2, and help and version give 0. The tests share no state, so they can run
// in any order.
TEST(Options, ValuesInBothSpellings) {
    // A value may follow as its own argument ("--height", "1136") or be joined with an equals sign
    // ("--seconds=2.5"). Both forms stand between flags that take no value, so a value taken from
    // the wrong place would upset the options after it.
    auto p = parseOptions({"--height",
                           "1136",
                           "--headless",
                           "--seconds=2.5",
                           "--screenshot",
                           "out.png",
                           "--data-dir=/tmp/d",
                           "--debug",
                           "--mem-report",
                           "--clock",
                           "1700000000",
                           "--sandbox-store",
                           "--fullscreen",
                           "--server",
                           "example.com:9000",
                           "--dump",
                           "t.txt",
                           "--draw-threads",
                           "3",
                           "--renderer",
                           "engine"});
    ASSERT_TRUE(p.ok()) << p.error;
    const auto& o = p.options;
    EXPECT_EQ(o.height, 1136);
    EXPECT_TRUE(o.headless && o.debug && o.memReport && o.sandboxStore && o.fullscreen);
    // Exact comparison holds here because 2.5 has an exact binary form.
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.clock, 1700000000);
    EXPECT_EQ(o.server, "example.com:9000");
    EXPECT_EQ(o.dump, "t.txt");
    EXPECT_EQ(o.drawThreads, 3);
    EXPECT_EQ(o.renderer, shell::RendererChoice::Engine);
    EXPECT_EQ(parseOptions({"--renderer=sdl"}).options.renderer, shell::RendererChoice::Sdl);
    // Both ends of the range are allowed: 0.016666666666666667 is one frame (1/60) and 1000000 is
    // the longest run. A leading dot is a number too, though a dot alone is refused in the next
    // test.
    for (const char* s : {"5", "0.5", ".5", "0.016666666666666667", "1000000"})
        EXPECT_TRUE(parseOptions({"--seconds", s}).ok()) << s;

    // An empty command line is valid and gives the defaults, so a changed default has to be
    // changed here as well.
    auto d = parseOptions({});
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.options.height, 960);
    EXPECT_FALSE(d.options.headless);
    EXPECT_EQ(d.options.renderer, shell::RendererChoice::Auto);
    EXPECT_TRUE(parseOptions({"--script", "a.txt"}).options.headless) << "scripts run headless";
}

TEST(Options, MistakesAreNamedAndExitWithCode2) {
    // The message is a fragment that may stand anywhere in the error. The short ones check only
    // that the right option is blamed, and the longer ones fix the wording of the rule.
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Several values sit just outside a limit: 0.0166 is less than 1/60 (0.01666...), 17 is one
    // thread too many, and 253402300800 is one second past the end of the year 9999. The row with
    // --games=0x1 also passes --autoplay, so that the number is at fault and not the missing
    // option.
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"-h"}, "unknown option \"-h\""},
        {{"stray"}, "unexpected argument \"stray\""},
        {{"--height"}, "--height needs a value"},
        {{"--height", "800"}, "--height must be 960 or 1136"},
        {{"--height=abc"}, "--height must be 960 or 1136"},
        {{"--seconds", "0"}, "--seconds must be a decimal number of seconds from one frame"},
        {{"--seconds", "-3"}, "--seconds must be"},
        {{"--seconds", "5s"}, "--seconds must be"},
        {{"--seconds", "nan"}, "--seconds must be"},
        {{"--clock", "-1"}, "--clock must be a whole number"},
        {{"--clock", "12.5"}, "--clock must be a whole number"},
        {{"--seconds", "1e300"},
         "--seconds must be a decimal number of seconds from one frame (1/60) to 1000000"},
        {{"--seconds", "1000000.5"}, "--seconds must be"},
        // Numbers are plain decimal: no base prefix, blank, sign or exponent; and at least one frame.
        {{"--seconds", "0x10"}, "--seconds must be"},
        {{"--seconds", " 5"}, "--seconds must be"},
        {{"--seconds", "5 "}, "--seconds must be"},
        {{"--seconds", "+5"}, "--seconds must be"},
        {{"--seconds", "1e2"}, "--seconds must be"},
        {{"--seconds", "1e-300"}, "--seconds must be"},
        {{"--seconds", "0.0166"}, "--seconds must be"},
        {{"--seconds", "."}, "--seconds must be"},
        {{"--draw-threads", " 3"}, "--draw-threads must be"},
        {{"--draw-threads", "+3"}, "--draw-threads must be"},
        {{"--games=0x1", "--autoplay"}, "--games must be"},
        {{"--clock", "1e9"}, "--clock must be"},
        {{"--server", "host:+80"}, "--server must be HOST:PORT with a port"},
        {{"--server", "host: 80"}, "--server must be HOST:PORT with a port"},
        {{"--server", "host:0x50"}, "--server must be HOST:PORT with a port"},
        {{"--clock", "9223372036854775807"}, "--clock must be a whole number of seconds since 1970, at most"},
        {{"--clock", "253402300800"}, "--clock must be a whole number"},
        {{"--draw-threads", "0"}, "--draw-threads must be a whole number of threads from 1 to 16"},
        {{"--draw-threads", "17"}, "--draw-threads must be"},
        {{"--renderer", "gl"}, "--renderer must be auto, sdl or engine"},
        {{"--renderer"}, "--renderer needs a value"},
        {{"--dump="}, "--dump must name a file"},
        {{"--screenshot="}, "--screenshot must name a file"},
        {{"--script"}, "--script needs a value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--server", "localhost"}, "--server must be HOST:PORT"},
        {{"--server", "localhost:0"}, "--server must be HOST:PORT with a port"},
        {{"--games", "2"}, "--games needs --autoplay"},
        {{"--idle"}, "--idle needs --autoplay"},
        {{"--autoplay", "--games", "0"}, "--games must be a whole number of games above 0"},
        {{"--autoplay", "--script", "x"}, "--autoplay and --script cannot be used together"},
        {{"--replay", "r", "--autoplay"}, "--replay plays a recording by itself"},
        {{"--replay", "r", "--record", "s"}, "--replay plays a recording by itself"},
        {{"--replay", "r", "--data-dir", "d"}, "--replay plays on a copy of the recorded profile"},
        {{"--record", "r", "--script", "s"}, "--record and --script cannot be used together"},
        {{"--record="}, "--record must name a file"},
    };
    // The trace shows only the first argument, so each row needs at least one. Rows for the same
    // option are told apart by the error printed on failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        auto p = parseOptions(c.args);
        EXPECT_FALSE(p.ok());
        EXPECT_NE(p.error.find(c.message), std::string::npos) << p.error;
        std::ostringstream out, err;
        // The same arguments go through the whole entry: code 2 sets a wrong command line apart
        // from a run that fails with 1, and the message goes to the error stream while the output
        // stream stays empty.
        EXPECT_EQ(shell::runShell(c.args, out, err), 2);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_TRUE(out.str().empty());
    }
}

// A value echoed in a message is quoted, escaped and cut short: a huge or binary argument gives one
// short readable line.
TEST(Options, BadValuesAreShownShortAndEscaped) {
    const std::string huge(1000000, 'x');
    // The length 9 is needed because the text holds a zero byte: without it the string would end
    // after "a". The other bytes are b, an escape character, [2J, a newline and a quote.
    const std::string binary = std::string("a\0b\x1b[2J\n\"", 9);
    // The expected text is what the user sees, so its backslashes are doubled here: the zero byte
    // shows as \x00, the escape character as \x1B, and the newline and the quote each get a
    // backslash.
    struct Case {
        std::vector<std::string> args;
        const char* shown;
    } cases[] = {
        {{"--" + huge}, "unknown option \"--xxxx"},
        {{"--seconds", huge}, "(got \"xxxx"},
        {{"--" + binary}, "unknown option \"--a\\x00b\\x1B[2J\\n\\\"\""},
        {{"--renderer", binary}, "(got \"a\\x00b\\x1B[2J\\n\\\"\")"},
        {{binary}, "unexpected argument \"a\\x00b"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(shell::runShell(c.args, out, err), 2);
        std::string e = err.str();
        EXPECT_NE(e.find(c.shown), std::string::npos) << e.substr(0, 300);
        EXPECT_LT(e.size(), 300u) << "the value is cut short";
        // Only the first line is checked, since the newline that ends it is not printable. The
        // cast in the check keeps bytes above 127 from reaching isprint as negative numbers, for
        // which it is undefined.
        for (char ch : e.substr(0, e.find('\n')))
            EXPECT_TRUE(ch == ' ' || std::isprint(static_cast<unsigned char>(ch))) << "raw byte " << int(ch);
    }
    // The shortened value still tells its full length: the dots stand inside the closing quote,
    // and the count is that of the whole argument, not of the part shown.
    std::ostringstream out, err;
    shell::runShell({"--seconds", huge}, out, err);
    EXPECT_NE(err.str().find("...\" (1000000 bytes)"), std::string::npos) << err.str().substr(0, 300);
}

TEST(Options, HelpAndVersionPrintAndSucceed) {
    std::ostringstream out, err;
    EXPECT_EQ(shell::runShell({"--help"}, out, err), 0);
    EXPECT_NE(out.str().find("--headless"), std::string::npos);
    // The version gets a stream of its own because its output is compared whole, and the help text
    // would otherwise stand before it.
    std::ostringstream vout;
    EXPECT_EQ(shell::runShell({"--version"}, vout, err), 0);
    EXPECT_EQ(vout.str(), std::string("pippalo ") + PIPPALO_VERSION + "\n");
}
