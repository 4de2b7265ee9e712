// glibc's backtrace and allocator statistics on the desktop; in a page, emscripten's stack walk and
// the end of the heap.
#include "engine/base/ProcessInfo.h"

#include <cstdlib>
#include <cxxabi.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/heap.h>
#include <unistd.h>
#else
#include <execinfo.h>
#include <malloc.h>
#endif

namespace engine {

namespace {
#ifndef __EMSCRIPTEN__
/// "file(mangled+0x12) [0x...]" with the name demangled.
std::string readableFrame(const char* symbol) {
    std::string frame = symbol;
    // The plus is sought from the parenthesis on, so those in a path such as "libstdc++.so" are
    // passed over.
    size_t open = frame.find('('), plus = frame.find('+', open == std::string::npos ? 0 : open);
    // Frames without a name, such as "app(+0x12)", stay as they are.
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return frame;
    std::string mangled = frame.substr(open + 1, plus - open - 1);
    int status = 0;
    char* name = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    // From "app(_Z3foov+0x12)" the part "_Z3foov" becomes "foo()"; a plain C name such as "main"
    // fails to demangle and is kept.
    if (status == 0 && name) frame.replace(open + 1, mangled.size(), name);
    std::free(name);
    return frame;
}
#endif
} // namespace

std::vector<std::string> stackFrames(int skip) {
    std::vector<std::string> out;
#ifdef __EMSCRIPTEN__
    char buf[8192];
    emscripten_get_callstack(EM_LOG_C_STACK | EM_LOG_DEMANGLE, buf, sizeof buf);
    std::string text = buf;
    size_t start = 0;
    for (int line = 0; start < text.size(); ++line) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // The first lines are the walk itself.
        if (line > skip + 1 && end > start) out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
#else
    // A deeper stack loses its outermost calls, since the walk stops at 64 frames.
    void* frames[64];
    int n = backtrace(frames, 64);
    char** symbols = backtrace_symbols(frames, n);
    if (!symbols) return out;
    // Frame 0 is this function, so a skip of 2 starts at frame 3; a negative skip counts as 0.
    for (int i = 1 + (skip > 0 ? skip : 0); i < n; ++i)
        out.push_back(readableFrame(symbols[i]));
    // The strings live in the same block as the array, so one free releases them all, after the
    // loop has copied them.
    std::free(symbols);
#endif
    return out;
}

size_t heapBytesInUse() {
#ifdef __EMSCRIPTEN__
    return size_t(reinterpret_cast<uintptr_t>(sbrk(0)));
#else
    // The fields of mallinfo2 are size_t, where those of the older mallinfo are int and wrap on
    // large heaps.
    return mallinfo2().uordblks;
#endif
}

} // namespace engine
