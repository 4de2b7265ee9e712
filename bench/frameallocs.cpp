// Heap allocations of a play frame, counted by a counting allocator: the game is started through the
// executable's own entry, headless with the software backend drawing every frame, and the play scene
// entered by a QA script with the demo player off. Two runs that differ only in how long they stay
// in the play scene are counted in their own processes; the difference, divided by the frames
// between them, is what one play frame costs (start-up and shutdown cancel out).
//
//   bench_frameallocs                 the figure and its goal
//   bench_frameallocs --frames 600    a longer stretch of play
#include "shell/App.h"
#include "src/app/data/play.h"
#include "src/gameInit.h"

#include "bench/Child.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::atomic<uint64_t> g_allocations{0};

constexpr double kGoal = 5;
constexpr int64_t kEpoch = 1767225600; // 2026-01-01 00:00:00 UTC

void* counted(size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* countedAligned(size_t n, std::align_val_t a) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const size_t align = std::max(size_t(a), sizeof(void*));
    if (void* p = std::aligned_alloc(align, (std::max<size_t>(n, 1) + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(size_t n) {
    return counted(n);
}
void* operator new[](size_t n) {
    return counted(n);
}
void* operator new(size_t n, std::align_val_t a) {
    return countedAligned(n, a);
}
void* operator new[](size_t n, std::align_val_t a) {
    return countedAligned(n, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

/// Allocations of one run that plays `playFrames` frames in the play scene; 0 when it failed.
uint64_t countRun(int playFrames) {
    const auto tmp = std::filesystem::temp_directory_path();
    std::string tmpl = (tmp / "pippalo-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 0;
    const std::string dir = tmpl, script = dir + "/play.script";
    {
        // The title after its loading, then a game as the prop selection enters it.
        std::ofstream out(script);
        out << "wait 4\nenter mainScene \"\" \"\"\nwait 1\nexpect scene mainScene\n";
        out << "wait " << double(playFrames) / 60.0 << "\nexpect scene mainScene\n";
    }
    const std::string text = runInChild([&] {
        resetGameInit();
        play::resetInstance();
        std::ostringstream out, err;
        const uint64_t before = g_allocations.load();
        int rc = shell::runShell(
            {"--headless", "--script", script, "--data-dir", dir, "--clock", std::to_string(kEpoch)}, out,
            err);
        const uint64_t count = g_allocations.load() - before;
        if (rc != 0)
            std::fprintf(stderr, "bench_frameallocs: the run failed (exit %d):\n%s", rc, err.str().c_str());
        return rc == 0 ? std::to_string(count) : std::string("0");
    });
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return text.empty() ? 0 : std::strtoull(text.c_str(), nullptr, 10);
}

} // namespace

int main(int argc, char** argv) {
    int frames = 300;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--frames") == 0)
            frames = std::max(60, std::atoi(argv[i + 1]));
        else {
            std::fprintf(stderr, "unknown option %s (--frames N)\n", argv[i]);
            return 2;
        }
    }
    const uint64_t shortRun = countRun(60), longRun = countRun(60 + frames);
    if (shortRun == 0 || longRun == 0) return 1;
    const double perFrame = double(int64_t(longRun - shortRun)) / frames;
    std::printf("Heap allocations of a play frame (demo player off, drawn on the software backend)\n");
    std::printf("runs of %llu and %llu allocations, %d play frames apart\n\n", (unsigned long long)shortRun,
                (unsigned long long)longRun, frames);
    std::printf("allocations a play frame: %.2f   %s\n", perFrame, perFrame <= kGoal ? "ok" : "MISSED");
    std::printf("goal: at most %.0f\n", kGoal);
    return 0;
}
