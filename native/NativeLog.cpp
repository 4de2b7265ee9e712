// Native log lines go to standard output unless a sink is installed.
#include "native/NativeLog.h"

#include <cstdio>
#include <mutex>

namespace native {

namespace {
std::mutex g_mutex;
LogSink g_sink;
} // namespace

void log(const std::string& line) {
    LogSink sink;
    {
        std::lock_guard lock(g_mutex);
        sink = g_sink;
    }
    if (sink) {
        sink(line);
        return;
    }
    std::printf("[native] %s\n", line.c_str());
    std::fflush(stdout);
}

void setLogSink(LogSink sink) {
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

} // namespace native
