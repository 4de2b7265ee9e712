// What the scheduler costs per frame: 1000 node timers and 1000 node actions, each against 1000 plain
// std::function calls measured in the same run.
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Times three loops under Google Benchmark, where one iteration stands for one frame. The timer
// and action loops each build a World on the shared Director, then drive its Scheduler directly,
// so drawing stays out of the figures. Set-up comes before the timed loop and is not counted. Each
// loop checks afterwards that its work took place, and main divides the medians kept by
// RatioReporter by the baseline's.
constexpr int COUNT = 1000;
constexpr double FRAME = 1.0 / 60.0;

/// A running scene with COUNT nodes in it on the null backend; the engine is reset on each set-up.
struct World {
    ScenePtr scene;
    std::vector<NodePtr> nodes;
    World() {
        Director* d = Director::getInstance();
        d->reset();
        d->setRenderer(createNullRenderer(Size(640, 960)));
        scene = Scene::create();
        d->runWithScene(scene);
        for (int i = 0; i < COUNT; ++i) {
            auto n = Node::create();
            scene->addChild(n);
            nodes.push_back(n);
        }
    }
    // This body runs before the members are destroyed, so the scene and nodes are still held while
    // the Director resets.
    ~World() { Director::getInstance()->reset(); }
};

// Expects exactly one call per callback per frame: 300 iterations must give 300,000 calls. More
// fails as well as fewer.
void checkCalls(benchmark::State& state, uint64_t calls) {
    if (calls != uint64_t(state.iterations()) * COUNT)
        state.SkipWithError("not every callback ran each frame");
    state.counters["calls/frame"] = double(calls) / double(state.iterations());
}

void BM_Baseline(benchmark::State& state) {
    uint64_t calls = 0;
    std::vector<std::function<void(float)>> fns;
    for (int i = 0; i < COUNT; ++i)
        fns.push_back([&calls](float) { ++calls; });
    for (auto _ : state) {
        for (auto& f : fns)
            f(float(FRAME));
        // Makes the compiler treat memory as read here, so the counter's writes can't be merged
        // across frames.
        benchmark::ClobberMemory();
    }
    checkCalls(state, calls);
}

void BM_NodeTimers(benchmark::State& state) {
    World w;
    uint64_t calls = 0;
    for (auto& n : w.nodes)
        n->schedule([&calls](float) { ++calls; }, 0, "tick");
    // Fetched after World is built, since its constructor resets the Director.
    Scheduler& s = Director::getInstance()->getScheduler();
    for (auto _ : state) {
        s.update(FRAME);
        benchmark::ClobberMemory();
    }
    checkCalls(state, calls);
}

void BM_NodeActions(benchmark::State& state) {
    World w;
    // The benchmark library picks the number of frames, and a single one-second turn would be over
    // after about 60, leaving later frames with nothing to do.
    for (auto& n : w.nodes)
        n->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    Scheduler& s = Director::getInstance()->getScheduler();
    for (auto _ : state) {
        s.update(FRAME);
        benchmark::ClobberMemory();
    }
    // Actions have no callback to count, so the last node is sampled instead.
    if (s.getNumberOfRunningActions(w.nodes.back().get()) != 1 || w.nodes.back()->getRotation() == 0)
        state.SkipWithError("the actions did not run");
}

/// Prints as usual and keeps each benchmark's median CPU time per frame for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // Keyed by the bare function name, without the repetition suffix, so main can look up
        // "BM_Baseline" as written.
        for (const auto& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                median[r.run_name.function_name] = r.GetAdjustedCPUTime();
    }
    std::map<std::string, double> median;
};

} // namespace

BENCHMARK(BM_Baseline)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_NodeTimers)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_NodeActions)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto base = reporter.median.find("BM_Baseline");
    // A command-line filter can leave the baseline out; the ratios are then skipped without
    // failing.
    if (base == reporter.median.end() || base->second <= 0) return 0;
    std::printf("\nPer frame, against %d direct std::function calls (medians of 5 runs):\n", COUNT);
    const std::pair<const char*, const char*> ratios[] = {{"BM_NodeTimers", "timers/baseline"},
                                                          {"BM_NodeActions", "actions/baseline"}};
    for (const auto& [name, label] : ratios) {
        auto it = reporter.median.find(name);
        // Medians of 5000 and 2000 print as 2.50; a benchmark with no median gets no row.
        if (it != reporter.median.end()) std::printf("  %-17s = %.2f\n", label, it->second / base->second);
    }
    return 0;
}
