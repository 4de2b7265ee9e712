// Run-time settings that the shell fills from its command line and the system reads later.
#pragma once

#include <string>

namespace native {

/// One set per process; the shell writes it before the system starts.
struct Settings {
    /// The debug switch (raise in debug mode, debug log output).
    bool debugTag = false;
    /// The memory-report switch.
    bool debugMem = false;
    /// No window, no audio device.
    bool headless = false;
    /// Answer purchases from the sandbox store instead of refusing them.
    bool sandboxStore = false;
    /// The user's data folder (empty: the XDG data home's "pippalo").
    std::string dataDir;
    /// Why the preference store must not write its file this run (the data folder could not be
    /// locked, so another copy may be writing it); empty: it writes.
    std::string storeReadOnly;
    /// Where shared screenshots go (empty: the XDG pictures folder, else the data folder).
    std::string picturesDir;
    /// The game server the socket service talks to.
    std::string serverHost = "127.0.0.1";
    int serverPort = 7770;
};

/// The process's settings.
Settings& settings();

} // namespace native
