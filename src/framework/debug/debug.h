// The framework's log and assertions: the debug switches, the three levels, ASSERT (also mlog), the
// console line every log entry is printed on, and the debug start-up (trace handler, memory report).
#pragma once

#include "engine/base/Types.h"

#include <functional>
#include <stdexcept>
#include <string>

/// Debug mode: ASSERT records and prints, raising assertions raise, scenes get the debug button.
/// Off unless the build turns it on (PIPPALO_DEBUG_TAG); the shell's --debug switches it on.
extern bool DEBUG_TAG;
/// Memory reports: a memory line every 5 s and texture-cache reports. Off unless the build turns it
/// on (PIPPALO_DEBUG_MEM); the shell's --mem-report switches it on.
extern bool DEBUG_MEM;

/// A normal note (the default level).
inline constexpr int DEBUG_NOR = 1;
/// A warning.
inline constexpr int DEBUG_WARN = 2;
/// An error.
inline constexpr int DEBUG_ERROR = 3;

/// The markup put before every message in the log cache.
inline constexpr const char* LOG_PREFIX = "<span color='0' size='30'>[Log]:</span>";

/// The colour of a level in the debug panel: white, orange, red (white for anything else).
engine::Color3B debugLevelColor(int priority);

/// What a raising assertion throws; only ever thrown in debug mode. Keeps the stack trace of the
/// place it was raised from.
class DebugError : public std::runtime_error {
  public:
    explicit DebugError(const std::string& message);
    /// The stack trace at construction, "stack traceback:" and one frame a line.
    const std::string& trace() const { return trace_; }

  private:
    std::string trace_;
};

/// Outside debug mode does nothing. In debug mode: with flag at DEBUG_ERROR throws DebugError(msg);
/// otherwise adds LOG_PREFIX + msg to the log cache at that level and prints msg to the console.
void ASSERT(const std::string& msg, int priority = DEBUG_NOR, bool flag = false);
/// The same operation as ASSERT.
void mlog(const std::string& msg, int priority = DEBUG_NOR, bool flag = false);

/// Receives every console line instead of standard output.
using ConsoleSink = std::function<void(const std::string& line)>;
/// Prints one line to the console (standard output, flushed) or to the installed sink.
void consolePrint(const std::string& line);
/// Installs a console sink; an empty one restores standard output.
void setConsoleSink(ConsoleSink sink);

// --- the debug start-up ---

/// The call stack of the caller as text: "stack traceback:" then one frame a line, innermost first,
/// leaving out the innermost skipFrames frames besides this function's own.
std::string currentStackTrace(int skipFrames = 0);

/// The tag before the message of an error that escaped.
inline constexpr const char* RUNTIME_ERROR_TAG = "RUNTIME ERROR: ";

/// Logs an escaped error as four entries at DEBUG_ERROR: 40 dashes, RUNTIME_ERROR_TAG + message and a
/// line break, the stack trace, 40 dashes. Outside debug mode, where the log is silent, the same four
/// lines still reach the console. Returns message.
std::string debugTraceback(const std::string& message, const std::string& stackTrace = currentStackTrace());

/// Memory in use by the game logic: the bytes the heap allocator has handed out, in kilobytes.
double logicMemoryKB();
/// The memory report line: "MEMORY USED: <KB with two decimals> KB".
std::string memoryReportLine();
/// Starts the memory line every 5 s on the engine's global scheduler; it prints while DEBUG_MEM is
/// on. A second call while it runs does nothing.
void startMemoryReport();
/// Stops the memory report.
void stopMemoryReport();

/// The debug start-up: installs debugTraceback as the engine's handler of escaped callback errors and
/// starts the memory report when DEBUG_MEM is on. The game's own start-up may install its handler
/// afterwards, which then takes the place of this one.
void initDebug();
