// Engine warnings go to standard error unless a sink is installed.
#include "engine/base/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
std::mutex g_sinkMutex;
WarningSink g_sink;
} // namespace

void warn(const std::string& message) {
    WarningSink sink;
    {
        std::lock_guard lock(g_sinkMutex);
        sink = g_sink;
    }
    if (sink) {
        sink(message);
        return;
    }
    std::fprintf(stderr, "[engine] warning: %s\n", message.c_str());
}

void setWarningSink(WarningSink sink) {
    std::lock_guard lock(g_sinkMutex);
    g_sink = std::move(sink);
}

} // namespace engine
