// The QA script runner: drives the game frame by frame from a text script and checks what it shows.
#pragma once

#include <atomic>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace shell {

/// Runs scripts of one command per line (see the README's "Script runner"). The whole script is read
/// first, so a malformed line stops it before anything runs.
class ScriptRunner {
  public:
    /// Exit codes of a run.
    static constexpr int OK = 0, FAILED = 1, MALFORMED = 2;

    /// `stepFrame` runs one frame of exactly 1/60 s; `out` gets echo and dump, `err` the failures.
    ScriptRunner(std::function<void()> stepFrame, std::ostream& out, std::ostream& err);

    /// Runs a script held in memory.
    int run(const std::string& text);
    /// A flag (a signal handler's) that ends the script at once, as failed, when it turns true.
    void setInterruptFlag(const std::atomic<bool>* flag) { interrupt_ = flag; }
    /// The largest script file read, in bytes.
    static constexpr long MAX_SCRIPT_BYTES = 1L << 20;

    /// Reads a script file: a regular file of at most MAX_SCRIPT_BYTES, never waiting on a FIFO or a
    /// device. False with a message naming the file otherwise.
    static bool readFile(const std::string& path, std::string& text, std::string& error);

    /// One parsed line.
    struct Command {
        int line = 0;
        std::string verb;
        std::vector<std::string> args;
        /// The raw text after the first `restFrom` arguments (for texts that are the rest of the line).
        std::string rest;
    };
    /// Parses a whole script; false with "script:LINE: ..." in error for the first bad line.
    static bool parse(const std::string& text, std::vector<Command>& out, std::string& error);

  private:
    int execute(const Command& c);
    void frames(int n);
    int fail(const Command& c, const std::string& message);
    bool interrupted() const { return interrupt_ && *interrupt_; }

    std::function<void()> stepFrame_;
    std::ostream& out_;
    std::ostream& err_;
    bool touching_ = false;
    const std::atomic<bool>* interrupt_ = nullptr;
};

} // namespace shell
