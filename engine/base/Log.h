// The engine's warning channel: one line on standard error, and a hook so tests and tools can listen.
#pragma once

#include <functional>
#include <string>

namespace engine {

/// Receives every engine warning; return value unused.
using WarningSink = std::function<void(const std::string&)>;

/// Reports a problem the engine recovered from (a missing file, a malformed asset...).
void warn(const std::string& message);

/// Installs a sink that sees every warning; an empty sink restores the default (standard error).
void setWarningSink(WarningSink sink);

} // namespace engine
