// The default number of drawing threads: one per core the process may run on, at most four, so a
// machine's size changes only the speed of drawing (the game is the same on any number).
#include "engine/render/Renderer.h"
#include "engine/render/SoftRenderer.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <thread>
#include <vector>

using engine::SoftRenderer;

namespace {

/// The default thread count seen by a thread allowed to run on `cpus` of the allowed ones (fewer
/// when the process may run on fewer).
int defaultOn(const std::vector<int>& cpus) {
    int seen = -1;
    std::thread t([&] {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int c : cpus)
            CPU_SET(c, &set);
        if (sched_setaffinity(0, sizeof set, &set) == 0) seen = SoftRenderer::defaultThreads();
    });
    t.join();
    return seen;
}

} // namespace

TEST(DrawThreads, OnePerAllowedCoreAtMostFour) {
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &allowed)) cpus.push_back(c);
    ASSERT_FALSE(cpus.empty());
    EXPECT_EQ(SoftRenderer::defaultThreads(), std::min<int>(int(cpus.size()), 4));
    for (size_t n : {size_t(1), size_t(2), size_t(3), size_t(5)}) {
        if (n > cpus.size()) break;
        SCOPED_TRACE(n);
        EXPECT_EQ(defaultOn(std::vector<int>(cpus.begin(), cpus.begin() + long(n))),
                  std::min<int>(int(n), 4));
    }
}

TEST(DrawThreads, TheOffscreenRendererTakesTheDefaultOrTheCountAsked) {
    auto asked = engine::createOffscreenRenderer(engine::Size(64, 64), 3);
    auto* soft = dynamic_cast<SoftRenderer*>(asked.get());
    ASSERT_NE(soft, nullptr);
    EXPECT_EQ(soft->threads(), 3);
    auto def = engine::createOffscreenRenderer(engine::Size(64, 64));
    ASSERT_NE(dynamic_cast<SoftRenderer*>(def.get()), nullptr);
    EXPECT_EQ(dynamic_cast<SoftRenderer*>(def.get())->threads(), SoftRenderer::defaultThreads());
}
