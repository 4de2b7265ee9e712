// Start-up. The order matters: every step relies on the ones before it.
#include "src/main.h"
#include "src/ui/scene/SceneNames.h"

#include "engine/base/CallbackGuard.h"
#include "engine/base/FileUtils.h"
#include "src/framework/DisplayPools.h"
#include "src/framework/GlobalEnum.h"
#include "src/framework/Timer.h"
#include "src/framework/debug/debug.h"
#include "src/framework/display.h"
#include "src/ui/scene/SceneRegistry.h"

#include <cstdarg>
#include <cstdio>
#include <exception>
#include <vector>

namespace pippalo {

namespace {
const std::string SEPARATOR(40, '-');
const char* ERROR_PREFIX = "PIPPALO ERROR: ";

std::string describe(std::exception_ptr e, std::string& trace) {
    try {
        std::rethrow_exception(e);
    } catch (const DebugError& d) {
        trace = d.trace();
        return d.what();
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
        return "unknown error";
    }
}
} // namespace

std::string traceHandler(const std::string& message, const std::string& stackTrace) {
    consolePrint(SEPARATOR);
    consolePrint(std::string(ERROR_PREFIX) + message + "\n");
    consolePrint(stackTrace);
    consolePrint(SEPARATOR);
    return message;
}

void loadFramework() {
    // Bit operations, utility functions, timers, pools and the node extensions are plain code here;
    // what needs setting up is the global settings and the scene registry of display.
    initGlobalEnum();
    // Named timers and display pools start empty.
    stopalltimer();
    DisplayPools::clearPool();
    registerScenes();
}

void main() {
    loadFramework();
    initDebug();
    // The handler of main replaces the one of the debug start-up.
    engine::setCallbackErrorHandler([](std::exception_ptr e) {
        std::string trace = currentStackTrace(1);
        std::string msg = describe(e, trace);
        traceHandler(msg, trace);
    });
    try {
        auto& files = engine::FileUtils::getInstance();
        files.addSearchPath("src");
        files.addSearchPath("res");
        display::enterScene(scenes::LOADING_SCENE);
    } catch (...) {
        std::string trace = currentStackTrace(1);
        std::string msg = describe(std::current_exception(), trace);
        traceHandler(msg, trace);
        throw;
    }
}

} // namespace pippalo

void printf_(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> buf(size_t(n > 0 ? n : 0) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, ap);
    va_end(ap);
    consolePrint(buf.data());
}
