// Busy pictures of every kind of span the rasterizer draws, and textures converted from both
// decoded layouts, each against a digest fixed here: the portable loops (a build without x86 SIMD,
// or one configured with PIPPALO_PORTABLE_PIXELS), SSE2 and every eight-wide level must draw the
// same pixels, so a build that draws one pixel differently fails here.
#include "engine/render/Raster.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

using namespace engine::raster;

namespace raster_digest_test {

/// FNV-1a over the pixels, with the size, so that any changed pixel changes it.
static uint64_t digestOf(const Image& img) {
    uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&h](uint32_t word) {
        for (int k = 0; k < 4; ++k) {
            h ^= (word >> (8 * k)) & 255;
            h *= 0x100000001b3ull;
        }
    };
    mix(uint32_t(img.width)), mix(uint32_t(img.height));
    for (Pixel p : img.pixels)
        mix(p);
    return h;
}

static std::string hex(uint64_t v) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(v));
    return text;
}

/// The next number of a fixed sequence (a 32-bit LCG), the same in every build.
struct Sequence {
    uint32_t seed;
    uint32_t next() { return seed = seed * 1664525u + 1013904223u; }
};

/// Premultiplied texels of every alpha (a quarter of them clear), none repeating along a row.
static Image noise(int w, int h, uint32_t seed, bool opaque) {
    Image img(w, h, 0);
    Sequence s{seed};
    for (Pixel& p : img.pixels) {
        const uint32_t r = s.next();
        const uint32_t a = opaque ? 255 : (r >> 24) % 4 == 0 ? 0 : (r >> 24);
        auto ch = [&](int shift) { return std::min(a, (r >> shift) & 255); };
        p = a << 24 | ch(16) << 16 | ch(8) << 8 | ch(0);
    }
    img.opaque = opaque;
    return img;
}

/// A turn by its cosine and sine, written out: a maths library may round them differently.
struct Turn {
    float c, s;
};
constexpr Turn kUpright{1, 0}, kTurned17{0.95630476f, 0.29237170f}, kTurned90{0, 1},
    kTurned200{-0.93969262f, -0.34202014f}, kTurned33{0.83867057f, 0.54463904f};

/// The corners of `frame` drawn at (x, y), `scale` times its size, turned about its top left corner;
/// u runs backwards when mirrored. The corners take one colour each from `tints`.
static void drawTurned(Image& dst, const IRect& clip, const Image& tex, const IRect& frame, float x, float y,
                       float scale, Turn turn, bool mirrored, const Pixel* tints, Blend blend) {
    const float w = float(frame.x1 - frame.x0) * scale, h = float(frame.y1 - frame.y0) * scale;
    const float c = turn.c, s = turn.s;
    float u0 = float(frame.x0), u1 = float(frame.x1);
    if (mirrored) std::swap(u0, u1);
    const float px[4] = {0, w, w, 0}, py[4] = {0, 0, h, h};
    const float us[4] = {u0, u1, u1, u0},
                vs[4] = {float(frame.y0), float(frame.y0), float(frame.y1), float(frame.y1)};
    Corner corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = Corner{x + px[i] * c - py[i] * s, y + px[i] * s + py[i] * c, us[i], vs[i], tints[i]};
    polygon(dst, clip, corners, 4, &tex, frame, blend);
}

const Blend kBlends[] = {Blend::Over, Blend::Add, Blend::Copy};
const Pixel kTints[] = {0xFFFFFFFFu, 0xB4B4B4B4u, 0xFF80C0FFu, 0x90406080u};

/// Fills and row copies: every blend and kind of tint, mirrored either way, clipped.
static Image fillsAndCopies() {
    const Image atlas = noise(64, 40, 12345, false);
    Image dst(256, 192, 0xFF203040u);
    const IRect all{0, 0, dst.width, dst.height}, clip{3, 5, 250, 187};
    fill(dst, all, IRect{10, 10, 120, 60}, 0x80402010u, Blend::Over);
    fill(dst, all, IRect{100, 40, 200, 90}, 0x60306090u, Blend::Add);
    fill(dst, clip, IRect{-5, 150, 40, 200}, 0xFF10C020u, Blend::Copy);
    int row = 0;
    for (Blend blend : kBlends)
        for (Pixel tint : kTints)
            for (int mirror = 0; mirror < 4; ++mirror, ++row) {
                const int w = 3 + (row * 7) % 29, x = (row * 37) % 200;
                copy(dst, clip, IRect{x, row * 4, x + w, row * 4 + 4}, atlas, row % 30, row % 33, mirror & 1,
                     mirror & 2, tint, blend);
            }
    return dst;
}

/// Textured polygons: nearest and filtered texels, upright, turned and mirrored, clamped at the
/// texels' edges, in every blend and kind of tint, an opaque texture, and one cut by an outline.
static Image texturedPolygons() {
    const Image atlas = noise(64, 40, 12345, false);
    const Image opaqueTex = noise(24, 24, 777, true);
    Image dst(512, 384, 0xFF203040u);
    const IRect all{0, 0, dst.width, dst.height}, clip{3, 5, 500, 380};
    const Pixel varying[4] = {0xFFFF0000u, 0xC000C000u, 0x80000080u, 0xFFFFFFFFu};
    const IRect frames[] = {{5, 3, 45, 30}, {24, 10, 64, 40}};
    const float scales[] = {0.45f, 0.8f, 1.f, 1.6f, 2.5f};
    const Turn turns[] = {kUpright, kTurned17, kTurned90, kTurned200};
    Sequence place{99};
    for (const IRect& frame : frames)
        for (float scale : scales)
            for (Turn turn : turns) {
                const uint32_t r = place.next();
                const Pixel tint = kTints[(r >> 12) % 4];
                const Pixel one[4] = {tint, tint, tint, tint};
                const float x = 0.37f + float((r >> 16) % 440), y = 0.61f + float((r >> 4) % 320);
                drawTurned(dst, (r & 1) ? clip : all, atlas, frame, x, y, scale, turn, (r >> 1) & 1,
                           (r >> 2) % 5 == 0 ? varying : one, kBlends[(r >> 8) % 3]);
            }
    const Pixel white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    drawTurned(dst, all, opaqueTex, IRect{0, 0, 24, 24}, 180.5f, 20.25f, 1.75f, kUpright, false, white,
               Blend::Over);
    drawTurned(dst, all, opaqueTex, IRect{0, 0, 24, 24}, 30.5f, 120.25f, 0.7f, kTurned33, true, white,
               Blend::Over);
    const Corner quad[4] = {{400, 250, 0, 0}, {480, 250, 40, 0}, {480, 330, 40, 30}, {400, 330, 0, 30}};
    const Corner octagon[8] = {{415, 251}, {465, 251}, {479, 265}, {479, 315},
                               {465, 329}, {415, 329}, {401, 315}, {401, 265}};
    polygon(dst, all, quad, 4, &atlas, IRect{0, 0, 40, 30}, Blend::Over, octagon, 8);
    return dst;
}

/// Untextured polygons: one colour over five corners, and a shaded triangle in each blend.
static Image colouredPolygons() {
    Image dst(256, 192, 0xFF203040u);
    const IRect all{0, 0, dst.width, dst.height}, clip{3, 5, 250, 187};
    const Corner pentagon[5] = {{60, 100}, {110, 95}, {125, 140}, {85, 170}, {50, 150}};
    Corner solid[5];
    for (int i = 0; i < 5; ++i)
        solid[i] = pentagon[i], solid[i].color = 0xA0503010u;
    polygon(dst, clip, solid, 5, nullptr, {}, Blend::Over);
    for (int k = 0; k < 3; ++k) {
        const float dx = 70.f * float(k);
        const Corner tri[3] = {{20.3f + dx, 10.7f, 0, 0, 0xFFFF0000u},
                               {80.9f + dx, 25.2f, 0, 0, 0x8000FF00u},
                               {40.1f + dx, 80.4f, 0, 0, 0x400000FFu}};
        polygon(dst, all, tri, 3, nullptr, {}, kBlends[k]);
    }
    return dst;
}

/// A decoded picture of every alpha, in the layout SDL_image gives an RGBA or an RGB file.
static engine::TexturePtr decoded(Uint32 format, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, SDL_BYTESPERPIXEL(format) * 8, format);
    if (!s) return nullptr;
    Sequence seq{4242};
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
        for (int x = 0; x < w * int(SDL_BYTESPERPIXEL(format)); ++x)
            row[x] = uint8_t(seq.next() >> 24);
    }
    return engine::Texture::fromSurface(s);
}

} // namespace raster_digest_test

using namespace raster_digest_test;

TEST(Raster, BusyPicturesHaveTheSamePixelsInEveryBuildAndAtEveryLevelOfLoops) {
    // Changed only on purpose, when what the rasterizer draws changes.
    const struct {
        const char* name;
        Image (*draw)();
        uint64_t expected;
    } pictures[] = {{"fills and copies", fillsAndCopies, 0x464e3d093d50d568},
                    {"textured polygons", texturedPolygons, 0x3e1c7976fb4f7c99},
                    {"coloured polygons", colouredPolygons, 0x277d708f5a5c14dc}};
    const WideLoops levels[] = {WideLoops::None, WideLoops::Avx2};
    for (WideLoops level : levels) {
        if (level > availableWideLoops()) break;
        setWideLoops(level);
        for (const auto& p : pictures)
            EXPECT_EQ(hex(digestOf(p.draw())), hex(p.expected)) << p.name << ", level " << int(level);
    }
    setWideLoops(WideLoops::Avx2);
}

TEST(Raster, DecodedPicturesArePremultipliedTheSameInEveryBuild) {
    // 4-pixel steps and the pixels left over: 37 wide. RGBA of every alpha, and opaque RGB.
    const struct {
        Uint32 format;
        uint64_t expected;
    } cases[] = {{SDL_PIXELFORMAT_RGBA32, 0xfc7206e70bd2aaf3}, {SDL_PIXELFORMAT_RGB24, 0x89871c4379a68d62}};
    for (const auto& c : cases) {
        const engine::TexturePtr tex = decoded(c.format, 37, 11);
        ASSERT_TRUE(tex && tex->getRasterImage());
        EXPECT_EQ(hex(digestOf(*tex->getRasterImage())), hex(c.expected)) << SDL_GetPixelFormatName(c.format);
    }
}
