// The command line of the pippalo executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace shell {

/// Which renderer draws the window: picked from what SDL offers, SDL's, or the engine's own.
enum class RendererChoice { Auto, Sdl, Engine };

/// Everything the command line can ask for.
struct Options {
    bool help = false;
    bool version = false;
    /// Design height: 960 or 1136 (the width is always 640).
    int height = 960;
    bool headless = false;
    /// Quit after this many seconds of game time.
    std::optional<double> seconds;
    /// Save the last frame here when quitting.
    std::string screenshot;
    /// Write the running scene's tree here when quitting (as the script runner's dump).
    std::string dump;
    /// Drawing threads of the headless renderer (0: one per core the process may run on, at most 4).
    int drawThreads = 0;
    std::string dataDir;
    bool debug = false;
    bool memReport = false;
    /// Start the calendar clock at this second (it then moves with game time).
    std::optional<int64_t> clock;
    std::string script;
    bool sandboxStore = false;
    bool fullscreen = false;
    RendererChoice renderer = RendererChoice::Auto;
    /// The game server as HOST:PORT (empty: the default).
    std::string server;
    /// The demo player plays.
    bool autoplay = false;
    /// With autoplay: stop after this many games (0: play on).
    int games = 0;
    /// With autoplay: go through the menus but leave the field alone (a game nobody plays).
    bool idle = false;
    /// Record the run (starting profile, clock, every frame's time step and input) into this file.
    std::string record;
    /// Play this recording back (headless as fast as possible, or in the window at its pace).
    std::string replay;
};

/// The largest --seconds: about eleven days of game time.
constexpr double MAX_SECONDS = 1e6;
/// The largest --clock: the last second of the year 9999.
constexpr int64_t MAX_CLOCK = 253402300799;
/// The most drawing threads --draw-threads asks for.
constexpr int MAX_DRAW_THREADS = 16;

/// The result of parsing: options, or an error message for the user (exit code 2).
struct ParsedOptions {
    Options options;
    std::string error;
    bool ok() const { return error.empty(); }
};

/// Parses the arguments after the program name; "--name value" and "--name=value" both work.
ParsedOptions parseOptions(const std::vector<std::string>& args);
/// The text of --help.
std::string usageText();

} // namespace shell
