// What the engine's physics world costs per frame (masks handler, contact listener, damping, node
// updates) against a bare Chipmunk space holding the same balls and edges, measured in the same run:
// the two sides alternate, round by round, so that a change in the machine's load meets both.
#include "engine/core/Director.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>
#include <chipmunk/chipmunk.h>

#include "bench/Rounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float W = 640, H = 960, RADIUS = 28, DAMPING = 0.2f, MAX_SPEED = 400;
constexpr double FRAME = 1.0 / 60.0;
constexpr int FRAMES = 600; // every run simulates the same ten seconds
constexpr int ROUNDS = 7;   // each round runs the world, then the bare space

// The bare space takes as many steps a frame as the world does at its default rate.
int substeps() {
    // Worked out once and kept, so calls from the timed loop build no further world. The division
    // is whole-number: a rate of 240 a second would give 4 steps a frame.
    static const int n = [] {
        PhysicsWorld probe; // also swallows the library's start-up banner
        return probe.getSubstepRate() / 60;
    }();
    return n;
}

struct Ball {
    Vec2 pos, vel;
};

// The same balls for both sides: random places in the field, random velocities up to MAX_SPEED.
std::vector<Ball> balls(int n) {
    // The fixed seed restarts the sequence on every call, so both sides get equal balls and the
    // first ball is the same for any n; BM_World's closing check relies on that.
    std::mt19937 rng(12345);
    // Centres stay one radius inside the edges: x from 28 to 612, y from 68 to 932. Nothing keeps
    // balls apart, and 1000 of them have about four times the field's area, so that case starts
    // with heavy overlap.
    std::uniform_real_distribution<float> x(RADIUS, W - RADIUS), y(40 + RADIUS, H - RADIUS),
        angle(0, 2 * 3.14159265f), speed(0, MAX_SPEED);
    std::vector<Ball> out;
    for (int i = 0; i < n; ++i) {
        float a = angle(rng), s = speed(rng);
        out.push_back({Vec2(x(rng), y(rng)), Vec2(std::cos(a) * s, std::sin(a) * s)});
    }
    return out;
}

// The left, right, top and bottom edges; the bottom one lies at y = 40, hence the 40 in the range
// of y above.
const Vec2 EDGES[4][2] = {{{0, 0}, {0, H}}, {{W, 0}, {W, H}}, {{0, H}, {W, H}}, {{0, 40}, {W, 40}}};

void BM_World(benchmark::State& state) {
    Director* d = Director::getInstance();
    d->reset();
    d->setRenderer(createNullRenderer(Size(W, H)));
    auto scene = PhysicsScene::create();
    PhysicsWorld* world = scene->getPhysicsWorld();
    world->setGravity(Vec2(0, 0));
    // Only the update call in the timed loop is meant to advance the world, one frame per
    // iteration.
    world->setAutoStep(false);
    d->runWithScene(scene);
    auto panel = Node::create();
    scene->addChild(panel);
    for (auto& e : EDGES) {
        auto n = Node::create();
        n->setPhysicsBody(PhysicsBody::createEdgeSegment(e[0], e[1]));
        panel->addChild(n);
    }
    std::vector<PhysicsBody*> bodies;
    for (const Ball& b : balls(int(state.range(0)))) {
        auto body = PhysicsBody::createCircle(RADIUS);
        // The category 0x01 shares a bit with both masks below, so two balls collide and also
        // report their contact.
        body->setCategoryBitmask(0x01);
        body->setContactTestBitmask(0x07);
        body->setCollisionBitmask(0x03);
        body->setLinearDamping(DAMPING);
        auto n = Node::create();
        n->setPosition(b.pos);
        n->setPhysicsBody(body);
        panel->addChild(n, 1);
        body->setVelocity(b.vel);
        bodies.push_back(body.get());
    }
    uint64_t reports = 0;
    auto listener = EventListenerPhysicsContact::create();
    // Returning true lets the collision go ahead; false would make the pair pass through each
    // other and change the workload.
    listener->onContactBegin = [&reports](PhysicsContact&) {
        ++reports;
        return true;
    };
    scene->addContactListener(listener);
    for (auto _ : state) {
        world->update(FRAME);
        benchmark::ClobberMemory();
    }
    // Guards against timing an idle world: some contact must have been reported and the first ball
    // must have left its starting place.
    if (reports == 0 || bodies.front()->getNode()->getPosition() == balls(1).front().pos)
        state.SkipWithError("the world did not run");
    state.counters["reports/frame"] = double(reports) / double(state.iterations());
    d->reset();
}

void BM_BareChipmunk(benchmark::State& state) {
    cpSpace* space = cpSpaceNew();
    cpSpaceSetGravity(space, cpvzero);
    // Chipmunk's damping is the fraction of velocity kept per second: the same exponential decay.
    cpSpaceSetDamping(space, std::exp(-DAMPING));
    std::vector<cpShape*> shapes;
    std::vector<cpBody*> bodies;
    // The space owns its static body, so it stays out of the list freed at the end.
    cpBody* ground = cpSpaceGetStaticBody(space);
    for (auto& e : EDGES) {
        cpShape* s = cpSegmentShapeNew(ground, cpv(e[0].x, e[0].y), cpv(e[1].x, e[1].y), 0.5);
        // Chipmunk multiplies the values of the two shapes that touch, so each contact here works
        // with 0.5 * 0.5 = 0.25.
        cpShapeSetElasticity(s, 0.5), cpShapeSetFriction(s, 0.5);
        shapes.push_back(cpSpaceAddShape(space, s));
    }
    for (const Ball& b : balls(int(state.range(0)))) {
        cpBody* body = cpSpaceAddBody(space, cpBodyNew(1, cpMomentForCircle(1, 0, RADIUS, cpvzero)));
        cpBodySetPosition(body, cpv(b.pos.x, b.pos.y));
        cpBodySetVelocity(body, cpv(b.vel.x, b.vel.y));
        cpShape* s = cpCircleShapeNew(body, RADIUS, cpvzero);
        cpShapeSetElasticity(s, 0.5), cpShapeSetFriction(s, 0.5);
        shapes.push_back(cpSpaceAddShape(space, s));
        bodies.push_back(body);
    }
    for (auto _ : state) {
        // The n steps of FRAME / n add up to one frame, so an iteration covers the same simulated
        // time as one world update.
        for (int i = 0, n = substeps(); i < n; ++i)
            cpSpaceStep(space, FRAME / n);
        benchmark::ClobberMemory();
    }
    // Freeing the space does not free what was added to it. Shapes go first because they point to
    // their bodies.
    for (cpShape* s : shapes) {
        cpSpaceRemoveShape(space, s);
        cpShapeFree(s);
    }
    for (cpBody* b : bodies) {
        cpSpaceRemoveBody(space, b);
        cpBodyFree(b);
    }
    cpSpaceFree(space);
}

/// Prints as usual and keeps each run's CPU time per frame, by its name, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs)
            if (!r.error_occurred) cpu[r.benchmark_name()] = r.GetAdjustedCPUTime();
    }
    std::map<std::string, double> cpu;

  protected:
    // One header: the two sides alternate and only the world has a counter, which would otherwise
    // print a new header before every run.
    void PrintHeader(const Run& run) override {
        if (!headed_) ConsoleReporter::PrintHeader(run);
        headed_ = true;
    }

  private:
    bool headed_ = false;
};

std::string runName(const char* side, int round, int n) {
    return std::string(side) + "/round:" + std::to_string(round) + "/" + std::to_string(n) +
           "/iterations:" + std::to_string(FRAMES);
}

} // namespace

int main(int argc, char** argv) {
    substeps();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Registered in the order they run: for each size, round by round, the world and then the bare space.
    for (int n : {50, 200, 1000})
        for (int r = 1; r <= ROUNDS; ++r) {
            for (auto [side, fn] :
                 {std::pair{"BM_World", &BM_World}, std::pair{"BM_BareChipmunk", &BM_BareChipmunk}})
                benchmark::RegisterBenchmark((std::string(side) + "/round:" + std::to_string(r)).c_str(), fn)
                    ->Arg(n)
                    ->Iterations(FRAMES)
                    ->Unit(benchmark::kMicrosecond);
        }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf(
        "\nPer 1/60 s frame (%d sub-steps), engine world against a bare Chipmunk space, %d interleaved "
        "rounds:\n",
        substeps(), ROUNDS);
    int status = 0;
    for (int n : {50, 200, 1000}) {
        std::vector<double> ratios, world;
        for (int r = 1; r <= ROUNDS; ++r) {
            auto w = reporter.cpu.find(runName("BM_World", r, n));
            auto b = reporter.cpu.find(runName("BM_BareChipmunk", r, n));
            if (w == reporter.cpu.end() || b == reporter.cpu.end() || b->second <= 0) continue;
            ratios.push_back(w->second / b->second);
            world.push_back(w->second);
        }
        if (ratios.empty()) {
            // A side that failed (the world did not run) leaves no pair: that is a failed check.
            std::printf("  %4d balls: no complete round\n", n);
            status = 1;
            continue;
        }
        std::sort(ratios.begin(), ratios.end());
        // Times are in the benchmarks' unit, microseconds.
        const double w = median(world);
        std::printf("  %4d balls: world/bare = %.2f (rounds %.2f-%.2f)   world %.3f ms = %.1f %% of a 16.7 "
                    "ms frame\n",
                    n, median(ratios), ratios.front(), ratios.back(), w / 1000,
                    w / 1000 / (1000.0 / 60) * 100);
    }
    return status;
}
