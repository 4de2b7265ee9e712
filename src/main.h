// The system's entry point, its start-up order, the formatted print function and the error trace
// handler.
#pragma once

#include <string>

namespace pippalo {

/// Loads the framework, the debug log, installs the trace handler and enters the loading scene.
/// Anything that escapes is logged by the trace handler and thrown on to the caller (the shell).
void main();

/// Prints four lines: 40 dashes, "PIPPALO ERROR: " with the message and a line break, the stack
/// trace, 40 dashes. Returns the message unchanged.
std::string traceHandler(const std::string& message, const std::string& stackTrace);

/// Loads the framework in its order (global settings, utilities, timers, pools, node extensions,
/// display); called by main, and by tests that stand the framework up without a scene.
void loadFramework();

} // namespace pippalo

/// The formatted print function: a printf format and its values, printed as one console line.
void printf_(const char* format, ...) __attribute__((format(printf, 1, 2)));
