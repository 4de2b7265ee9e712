// ASSERT records through the log cache and prints through the console line; stack traces and memory
// figures come from the engine's look at the process.
#include "src/framework/debug/debug.h"

#include "engine/base/CallbackGuard.h"
#include "engine/base/ProcessInfo.h"
#include "engine/core/Director.h"
#include "native/Settings.h"
#include "src/framework/debug/LogCache.h"

#include <cstdio>
#include <cstdlib>

#ifndef PIPPALO_DEBUG_TAG
#define PIPPALO_DEBUG_TAG 0
#endif
#ifndef PIPPALO_DEBUG_MEM
#define PIPPALO_DEBUG_MEM 0
#endif

bool DEBUG_TAG = PIPPALO_DEBUG_TAG;
bool DEBUG_MEM = PIPPALO_DEBUG_MEM;

namespace {
// A static inside the function is built on first use, so printing works even while other files'
// globals are still being initialised.
ConsoleSink& consoleSink() {
    static ConsoleSink sink;
    return sink;
}
} // namespace

engine::Color3B debugLevelColor(int priority) {
    switch (priority) {
    case DEBUG_WARN:
        return {0xed, 0x87, 0x22};
    case DEBUG_ERROR:
        return {0xfa, 0x49, 0x3c};
    default:
        return {0xff, 0xff, 0xff};
    }
}

// The trace is taken while the error is being constructed, because the stack has already unwound
// by the time a handler catches it.
DebugError::DebugError(const std::string& message)
    : std::runtime_error(message), trace_(currentStackTrace(1)) {}

// Outside debug mode this returns at once, so even a flagged error does not throw. In debug mode a
// flagged error throws before anything is recorded. Otherwise the cache gets the prefixed text and
// the console the bare one; pushlog rejects a priority outside 1 to 3 by throwing, and then
// nothing is printed.
void ASSERT(const std::string& msg, int priority, bool flag) {
    if (!DEBUG_TAG) return;
    if (flag && priority == DEBUG_ERROR) throw DebugError(msg);
    LogCache::getInstance().pushlog(LOG_PREFIX + msg, priority);
    consolePrint(msg);
}

void mlog(const std::string& msg, int priority, bool flag) {
    ASSERT(msg, priority, flag);
}

void consolePrint(const std::string& line) {
    // Calls a copy, so a sink may replace itself through setConsoleSink while it runs.
    if (ConsoleSink sink = consoleSink()) {
        sink(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void setConsoleSink(ConsoleSink sink) {
    consoleSink() = std::move(sink);
}

namespace {

// "module(mangled+0x1f) [0xaddr]" -> "module(demangled+0x1f) [0xaddr]" when the name demangles.
std::string describe(std::exception_ptr e, std::string& trace) {
    // Rethrowing is how the type behind the pointer is found, so e must not be null. DebugError
    // has to be caught before its base std::exception, or its trace would be lost.
    try {
        std::rethrow_exception(e);
    } catch (const DebugError& err) {
        trace = err.trace();
        return err.what();
    } catch (const std::exception& err) {
        return err.what();
    } catch (...) {
        return "unknown error";
    }
}

engine::Scheduler::Handle memoryTimer = 0;

} // namespace

std::string currentStackTrace(int skipFrames) {
    // The extra 1 accounts for this function's own frame, and a negative count is treated as 0: 1
    // passes 2, -3 passes 1.
    std::vector<std::string> frames = engine::stackFrames(1 + (skipFrames > 0 ? skipFrames : 0));
    std::string text = "stack traceback:";
    if (frames.empty()) return text + "\n\t(unavailable)";
    for (const auto& f : frames)
        text += "\n\t" + f;
    return text;
}

std::string debugTraceback(const std::string& message, const std::string& stackTrace) {
    const std::string dashes(40, '-');
    // Each entry is logged by itself, so one error in debug mode adds four records to the cache.
    const std::string entries[] = {dashes, RUNTIME_ERROR_TAG + message + "\n", stackTrace, dashes};
    for (const auto& entry : entries) {
        if (DEBUG_TAG)
            mlog(entry, DEBUG_ERROR);
        else
            consolePrint(entry); // the log is silent outside debug mode; an error must not be
    }
    return message;
}

double logicMemoryKB() {
    return double(engine::heapBytesInUse()) / 1024.0;
}

std::string memoryReportLine() {
    // For 1536 bytes in use the line reads "MEMORY USED: 1.50 KB".
    char buf[64];
    std::snprintf(buf, sizeof buf, "MEMORY USED: %.2f KB", logicMemoryKB());
    return buf;
}

void startMemoryReport() {
    auto& scheduler = engine::Director::getInstance()->getScheduler();
    // A nonzero handle alone does not prove the timer still runs, so the scheduler is asked too; a
    // second start then adds no second timer.
    if (memoryTimer && scheduler.isScheduled(memoryTimer)) return;
    memoryTimer = scheduler.schedule(
        [](float) {
            // The flag is read on every tick, so clearing it silences the report while the timer
            // keeps running.
            if (DEBUG_MEM) consolePrint(memoryReportLine());
        },
        5.0f);
}

void stopMemoryReport() {
    if (memoryTimer) engine::Director::getInstance()->getScheduler().unschedule(memoryTimer);
    memoryTimer = 0;
}

void initDebug() {
    // The command line can switch either on; the build decides the defaults.
    if (native::settings().debugTag) DEBUG_TAG = true;
    if (native::settings().debugMem) DEBUG_MEM = true;
    engine::setCallbackErrorHandler([](std::exception_ptr e) {
        std::string trace;
        std::string message = describe(e, trace);
        // Only a DebugError brings its own trace; for other exceptions the trace shows where this
        // handler runs, not where the throw happened.
        debugTraceback(message, trace.empty() ? currentStackTrace() : trace);
    });
    // Checked after the settings are applied. Setting DEBUG_MEM later starts no timer by itself;
    // startMemoryReport must be called as well.
    if (DEBUG_MEM) startMemoryReport();
}
