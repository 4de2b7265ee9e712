// Frame cost of the engine drawing a background and N alpha-blended sprites on its offscreen software
// renderer, against a bare SDL loop drawing the same textures with SDL's software renderer, in one run.
// SDL draws on one thread, so the engine is measured first on one drawing thread (the fair ratio),
// then on its usual threads (one per core, at most four).
//
//   bench_sprites                 ratios for N = 50, 200, 1000
//   bench_sprites --rounds 30     more rounds (each round times both loops, interleaved)
//   bench_sprites --engine-only 200 --frames 300    just the engine loop, for a profiler
//   bench_sprites --bare-only 200 --frames 300      just the bare SDL loop
#include "engine/core/Director.h"
#include "engine/render/Raster.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <SDL.h>

#include "bench/Rounds.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kWidth = 640, kHeight = 960, kSprite = 56;

// An opaque background as a decoded JPEG would give it: RGB, no alpha channel.
SDL_Surface* makeBackground() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 24, SDL_PIXELFORMAT_RGB24);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
        for (int x = 0; x < kWidth; ++x) {
            row[x * 3 + 0] = uint8_t(40 + y * 120 / kHeight);
            row[x * 3 + 1] = uint8_t(80 + x * 100 / kWidth);
            row[x * 3 + 2] = uint8_t(160 + ((x / 32 + y / 32) % 2) * 40);
        }
    }
    return s;
}

// A ball: an opaque disc with a soft edge, transparent corners.
SDL_Surface* makeBall() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSprite, kSprite, 32, SDL_PIXELFORMAT_ARGB8888);
    const float c = (kSprite - 1) / 2.f, r = kSprite / 2.f - 1;
    for (int y = 0; y < kSprite; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch));
        for (int x = 0; x < kSprite; ++x) {
            float d = std::hypot(float(x) - c, float(y) - c);
            float a = std::clamp(r - d + 0.5f, 0.f, 1.f);
            uint8_t shade = uint8_t(255 - std::min(d * 3, 150.f));
            row[x] = SDL_MapRGBA(s->format, shade, uint8_t(shade / 2), 40, uint8_t(a * 255));
        }
    }
    return s;
}

// The same scattered positions for both loops (sprite centres, design units, y up), on whole pixels:
// a centre half-way between two would be rounded one way by SDL and the other by the engine.
std::vector<Vec2> positions(int n) {
    std::vector<Vec2> out;
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1 << 24);
    };
    for (int i = 0; i < n; ++i)
        out.push_back({std::round(20 + next() * (kWidth - 40)), std::round(20 + next() * (kHeight - 40))});
    return out;
}

// The engine: a scene of a background sprite and N sprites, one Director frame each time.
class EngineLoop {
  public:
    EngineLoop(SDL_Surface* background, SDL_Surface* ball) {
        setThreads(0);
        background_ = Texture::fromSurface(SDL_DuplicateSurface(background));
        ball_ = Texture::fromSurface(SDL_DuplicateSurface(ball));
    }
    /// Draws on `threads` threads from now on (0: one per core, at most four).
    void setThreads(int threads) {
        // Every frame is drawn whole, as the bare loop draws it: nothing moves here, so redrawing
        // only what changed would draw nothing at all.
        auto r = std::make_unique<SoftRenderer>(Size(kWidth, kHeight), threads);
        r->setRedrawChangesOnly(false);
        Director::getInstance()->setRenderer(std::move(r));
    }
    void setCount(int n, float turn = 0, BlendMode blend = BlendMode::Alpha, float scale = 1) {
        auto scene = Scene::create();
        auto bg = Sprite::createWithTexture(background_);
        bg->setAnchorPoint({0, 0});
        scene->addChild(bg);
        for (Vec2 p : positions(n)) {
            auto s = Sprite::createWithTexture(ball_);
            s->setPosition(p);
            s->setRotation(turn);
            s->setBlendMode(blend);
            s->setScale(scale);
            scene->addChild(s);
        }
        Director::getInstance()->runWithScene(scene);
        frame(); // the scene switch happens in a frame
    }
    void frame() { Director::getInstance()->mainLoop(1.0 / 60); }
    PixelImage pixels() { return Director::getInstance()->getRenderer()->readPixels(); }

  private:
    TexturePtr background_, ball_;
};

// The baseline: SDL's software renderer on a surface like the engine's, drawing the same textures.
class BareLoop {
  public:
    BareLoop(SDL_Surface* background, SDL_Surface* ball) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        background_ = SDL_CreateTextureFromSurface(renderer_, background);
        ball_ = SDL_CreateTextureFromSurface(renderer_, ball);
    }
    ~BareLoop() {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    void setCount(int n) {
        rects_.clear();
        for (Vec2 p : positions(n))
            rects_.push_back({std::round(p.x - kSprite / 2.f), std::round(kHeight - p.y - kSprite / 2.f),
                              float(kSprite), float(kSprite)});
    }
    void frame() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopyF(renderer_, background_, nullptr, nullptr);
        for (const SDL_FRect& r : rects_)
            SDL_RenderCopyF(renderer_, ball_, nullptr, &r);
        SDL_RenderPresent(renderer_);
    }
    /// For each pixel, how many sprites cover it with a soft edge (0 < alpha < 255).
    std::vector<int> softLayers(SDL_Surface* ball) const {
        std::vector<int> layers(size_t(kWidth) * kHeight, 0);
        for (const SDL_FRect& r : rects_)
            for (int v = 0; v < kSprite; ++v)
                for (int u = 0; u < kSprite; ++u) {
                    int x = int(r.x) + u, y = int(r.y) + v;
                    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
                    Uint8 cr, cg, cb, ca;
                    auto* row = static_cast<uint8_t*>(ball->pixels) + size_t(v) * size_t(ball->pitch);
                    SDL_GetRGBA(reinterpret_cast<Uint32*>(row)[u], ball->format, &cr, &cg, &cb, &ca);
                    if (ca > 0 && ca < 255) ++layers[size_t(y) * kWidth + x];
                }
        return layers;
    }
    bool ok() const { return renderer_ && background_ && ball_; }
    SDL_Surface* surface() const { return surface_; }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture *background_ = nullptr, *ball_ = nullptr;
    std::vector<SDL_FRect> rects_;
};

// Both loops must have drawn the same picture, or the comparison means nothing. They blend a soft
// edge differently: SDL's blitter for these surfaces blends straight colour as d + ((s - d) * a >> 8),
// dividing by 256 where the engine divides by 255 and truncating where the engine rounds (the engine
// also rounds once more, premultiplying the texel). At a pixel that one soft-edged layer covers
// (0 < alpha < 255) the two may therefore differ by up to 3, and each further soft layer may add as
// much; a pixel no soft edge covers is an opaque texel or the background, and must be the same.
constexpr int kSoftEdgeTolerance = 3;

int differingPixels(const PixelImage& engineImg, SDL_Surface* bare, const std::vector<int>& softLayers) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(bare, SDL_PIXELFORMAT_RGBA32, 0);
    int differ = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* a = &engineImg.rgba[(size_t(y) * kWidth + x) * 4];
            const uint8_t* b =
                static_cast<uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch) + size_t(x) * 4;
            const int allowed = kSoftEdgeTolerance * softLayers[size_t(y) * kWidth + x];
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(a[c]) - int(b[c])) > allowed) {
                    ++differ;
                    break;
                }
        }
    SDL_FreeSurface(rgba);
    return differ;
}

/// Times both loops for N = 50, 200, 1000 and prints a row each; false when the pictures differ.
bool timeCounts(EngineLoop& engineLoop, BareLoop& bare, SDL_Surface* ball, int rounds, int frames) {
    bool same = true;
    for (int n : {50, 200, 1000}) {
        engineLoop.setCount(n);
        bare.setCount(n);
        for (int w = 0; w < 3; ++w)
            engineLoop.frame(), bare.frame();
        if (int differ = differingPixels(engineLoop.pixels(), bare.surface(), bare.softLayers(ball));
            differ > 0) {
            std::fprintf(stderr, "N = %d: the two loops drew different pictures (%d pixels differ)\n", n,
                         differ);
            same = false;
        }
        std::vector<double> eng, raw, ratio;
        for (int r = 0; r < rounds; ++r) {
            auto t0 = Clock::now();
            for (int f = 0; f < frames; ++f)
                engineLoop.frame();
            double e = secondsSince(t0) / frames;
            t0 = Clock::now();
            for (int f = 0; f < frames; ++f)
                bare.frame();
            double b = secondsSince(t0) / frames;
            eng.push_back(e);
            raw.push_back(b);
            ratio.push_back(e / b);
        }
        std::printf("%6d %12.3f %12.3f %8.2f\n", n, median(eng) * 1000, median(raw) * 1000, median(ratio));
    }
    return same;
}

/// Median frame times of two set-ups of the engine loop on one drawing thread, timed in alternation
/// (`setUp(k)` prepares set-up k), and the median of their ratios (second / first).
struct Pair {
    double first, second, ratio;
};
Pair alternate(EngineLoop& engineLoop, int rounds, int frames, const std::function<void(int)>& setUp) {
    engineLoop.setThreads(1);
    std::vector<double> ratio, one, two;
    for (int r = 0; r < rounds; ++r) {
        double t[2];
        for (int k = 0; k < 2; ++k) {
            setUp(k);
            engineLoop.frame();
            auto t0 = Clock::now();
            for (int f = 0; f < frames; ++f)
                engineLoop.frame();
            t[k] = secondsSince(t0) / frames;
        }
        one.push_back(t[0]), two.push_back(t[1]), ratio.push_back(t[1] / t[0]);
    }
    return Pair{median(one), median(two), median(ratio)};
}

/// Turned sprites, alpha-blended against additive: a turned additive row should cost what a turned
/// plain row does.
void timeTurned(EngineLoop& engineLoop, int rounds, int frames) {
    std::printf("\nturned by 30 degrees, N = 200, engine on one drawing thread\n");
    std::printf("%10s %12s %12s %8s\n", "", "alpha ms", "additive ms", "ratio");
    const Pair p = alternate(engineLoop, rounds, frames, [&](int k) {
        engineLoop.setCount(200, 30, k == 0 ? BlendMode::Alpha : BlendMode::Additive);
    });
    std::printf("%10s %12.3f %12.3f %8.2f   %s\n", "", p.first * 1000, p.second * 1000, p.ratio,
                p.ratio <= 1.10 ? "ok" : "MISSED");
    std::printf("goal: additive at most 1.10 x alpha\n");
}

/// Sprites drawn half as large again, filtered against the nearest texel: what smoothing enlarged
/// pictures costs.
void timeEnlarged(EngineLoop& engineLoop, int rounds, int frames) {
    std::printf("\nenlarged 1.5 times, N = 200, engine on one drawing thread\n");
    std::printf("%10s %12s %12s %8s\n", "", "nearest ms", "bilinear ms", "ratio");
    engineLoop.setThreads(1);
    engineLoop.setCount(200, 0, BlendMode::Alpha, 1.5f);
    const Pair p = alternate(engineLoop, rounds, frames, [](int k) { raster::setFilterEnlarged(k == 1); });
    raster::setFilterEnlarged(true);
    std::printf("%10s %12.3f %12.3f %8.2f\n", "", p.first * 1000, p.second * 1000, p.ratio);
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 15, frames = 20, engineOnly = 0, bareOnly = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        int v = std::atoi(argv[i + 1]);
        if (a == "--rounds")
            rounds = std::max(1, v);
        else if (a == "--frames")
            frames = std::max(1, v);
        else if (a == "--engine-only")
            engineOnly = std::max(1, v);
        else if (a == "--bare-only")
            bareOnly = std::max(1, v);
        else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return 2;
        }
    }
    SDL_Surface* background = makeBackground();
    SDL_Surface* ball = makeBall();
    EngineLoop engineLoop(background, ball);
    if (engineOnly) {
        engineLoop.setCount(engineOnly);
        auto t0 = Clock::now();
        for (int f = 0; f < frames; ++f)
            engineLoop.frame();
        std::printf("engine, %d sprites: %.3f ms a frame over %d frames\n", engineOnly,
                    secondsSince(t0) * 1000 / frames, frames);
        return 0;
    }
    BareLoop bare(background, ball);
    if (!bare.ok()) {
        std::fprintf(stderr, "could not set up the bare SDL renderer: %s\n", SDL_GetError());
        return 1;
    }
    if (bareOnly) {
        bare.setCount(bareOnly);
        auto t0 = Clock::now();
        for (int f = 0; f < frames; ++f)
            bare.frame();
        std::printf("bare SDL, %d sprites: %.3f ms a frame over %d frames\n", bareOnly,
                    secondsSince(t0) * 1000 / frames, frames);
        return 0;
    }

    std::printf("Frame of a %dx%d background and N %dx%d alpha-blended sprites, software renderer\n", kWidth,
                kHeight, kSprite, kSprite);
    std::printf("median of %d rounds of %d frames, loops interleaved; ratio = engine / bare SDL\n", rounds,
                frames);
    int status = 0;
    for (int threads : {1, SoftRenderer::defaultThreads()}) {
        engineLoop.setThreads(threads);
        std::printf("\nengine on %d drawing thread%s, SDL on one\n", threads, threads == 1 ? "" : "s");
        std::printf("%6s %12s %12s %8s\n", "N", "engine ms", "bare ms", "ratio");
        if (!timeCounts(engineLoop, bare, ball, rounds, frames)) status = 1;
    }
    std::printf("\ngoal: ratio at most 1.30 at N = 200 (one drawing thread)\n");
    timeTurned(engineLoop, rounds, frames);
    timeEnlarged(engineLoop, rounds, frames);
    SDL_FreeSurface(background);
    SDL_FreeSurface(ball);
    return status;
}
