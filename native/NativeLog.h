// The native services' console line: one line on standard output at the normal level, with a hook
// so the game's debug log and tests can take the lines over.
#pragma once

#include <functional>
#include <string>

namespace native {

/// Receives every line the native services log.
using LogSink = std::function<void(const std::string&)>;

/// Logs one line at the normal level ("[native] ..." on standard output unless a sink is installed).
void log(const std::string& line);

/// Installs a sink for native log lines; an empty sink restores standard output.
void setLogSink(LogSink sink);

} // namespace native
