// Fuzz target for the QA script parser: any text is either a list of commands, one per non-empty
// line in order, or an error naming its line; never a crash.
#include "fuzz/FuzzTarget.h"
#include "shell/qa/ScriptRunner.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<shell::ScriptRunner::Command> commands;
    std::string error;
    if (!shell::ScriptRunner::parse(text, commands, error)) {
        if (error.rfind("script:", 0) != 0) {
            std::fprintf(stderr, "script parser: an error that names no line: %s\n", error.c_str());
            std::abort();
        }
        return 0;
    }
    int last = 0;
    for (auto& c : commands) {
        if (c.verb.empty() || c.line <= last) {
            std::fprintf(stderr, "script parser: an empty command or lines out of order\n");
            std::abort();
        }
        last = c.line;
    }
    return 0;
}
