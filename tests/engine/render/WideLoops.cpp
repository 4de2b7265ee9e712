// Sprites scaled along the screen's axes draw the same pixels with the CPU's eight-wide loops as
// with the four-wide ones, at the scales where the wide loops read a window of texels instead of
// gathering them, at the scales past it, mirrored, and at the far corner of their atlas. Without
// eight-wide loops (on the CPU or in the build) there is nothing to compare, and the tests say so.
#include "engine/render/Raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

using namespace engine::raster;

namespace wide_loops_test {

/// Texels of every alpha and colour, premultiplied, none repeating along a row.
static Image noise(int w, int h) {
    Image img(w, h, 0);
    uint32_t seed = 12345;
    for (Pixel& p : img.pixels) {
        seed = seed * 1664525u + 1013904223u;
        const uint32_t a = (seed >> 24) % 4 == 0 ? 0 : (seed >> 24);
        auto ch = [&](int shift) { return std::min(a, (seed >> shift) & 255); };
        p = a << 24 | ch(16) << 16 | ch(8) << 8 | ch(0);
    }
    return img;
}

/// A frame of `tex` drawn upright at (x, y), `scaleX` by `scaleY` (negative: mirrored).
static void drawScaled(Image& dst, const Image& tex, const IRect& frame, float x, float y, float scaleX,
                       float scaleY, Pixel tint, Blend blend) {
    const float w = float(frame.x1 - frame.x0) * std::abs(scaleX),
                h = float(frame.y1 - frame.y0) * std::abs(scaleY);
    float u0 = float(frame.x0), u1 = float(frame.x1), v0 = float(frame.y0), v1 = float(frame.y1);
    if (scaleX < 0) std::swap(u0, u1);
    if (scaleY < 0) std::swap(v0, v1);
    const Corner c[4] = {{x, y, u0, v0, tint},
                         {x + w, y, u1, v0, tint},
                         {x + w, y + h, u1, v1, tint},
                         {x, y + h, u0, v1, tint}};
    polygon(dst, IRect{0, 0, dst.width, dst.height}, c, 4, &tex, frame, blend);
}

/// What `draw` draws on a fresh w x h target with the four-wide loops alone and with AVX2.
template <class Draw> std::array<Image, 2> drawnAtEveryLevel(int w, int h, Draw draw) {
    std::array<Image, 2> pictures;
    const WideLoops levels[] = {WideLoops::None, WideLoops::Avx2};
    for (size_t k = 0; k < pictures.size(); ++k) {
        setWideLoops(levels[k]);
        pictures[k] = Image(w, h, 0xFF203040u);
        draw(pictures[k]);
    }
    setWideLoops(WideLoops::Avx2);
    return pictures;
}

/// Whether the eight-wide loops run here, so that the four-wide ones are not compared with themselves.
static bool wideLoopsRun() {
    return availableWideLoops() >= WideLoops::Avx2;
}

static int differing(const Image& a, const Image& b) {
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        n += a.pixels[i] != b.pixels[i];
    return n;
}

constexpr const char* kNoWideLoops =
    "no eight-wide loops here (a CPU without AVX2, or a build with PIPPALO_PORTABLE_PIXELS): nothing to "
    "compare the four-wide loops with";

} // namespace wide_loops_test

using namespace wide_loops_test;

TEST(WideLoops, ScaledSpritesDrawTheSamePixelsWithTheWideLoopsOrWithout) {
    if (!wideLoopsRun()) GTEST_SKIP() << kNoWideLoops;
    const Image tex = noise(64, 40);
    // A frame inside the atlas, and one at its right and bottom edges, whose last row ends the pixels.
    const IRect frames[] = {{5, 3, 45, 30}, {24, 10, 64, 40}};
    // Shrunk (nearest texels) up to twice and past it, and enlarged (filtered) up to three times.
    const float scales[] = {0.45f, 0.47f, 0.5f, 0.6f, 0.75f, 0.9f, 1.f, 1.25f, 1.6f, 1.67f, 2.f, 3.f};
    const struct {
        Pixel tint;
        Blend blend;
    } looks[] = {{0xFFFFFFFFu, Blend::Over},
                 {0xB4B4B4B4u, Blend::Over},
                 {0xC8C8C8C8u, Blend::Add},
                 {0xFF80C0FFu, Blend::Copy}};
    for (const IRect& frame : frames)
        for (float scale : scales)
            for (float sign : {1.f, -1.f})
                for (const auto& look : looks) {
                    const auto pictures = drawnAtEveryLevel(200, 160, [&](Image& dst) {
                        drawScaled(dst, tex, frame, 3.3f, 2.6f, sign * scale, 1.f, look.tint, look.blend);
                        drawScaled(dst, tex, frame, 7.5f, 5.25f, sign * scale, scale * 0.9f, look.tint,
                                   look.blend);
                        // Shrunk across and enlarged down: filtered, with more than a texel a pixel.
                        drawScaled(dst, tex, frame, 1.5f, 40.5f, sign * scale, 3.f, look.tint, look.blend);
                    });
                    EXPECT_EQ(differing(pictures[1], pictures[0]), 0)
                        << "frame at " << frame.x0 << "," << frame.y0 << ", scale " << sign * scale
                        << ", tint " << std::hex << look.tint;
                }
}

TEST(WideLoops, RowCopiesDrawTheSamePixelsWithTheWideLoopsOrWithout) {
    if (!wideLoopsRun()) GTEST_SKIP() << kNoWideLoops;
    const Image tex = noise(64, 40);
    const Pixel tints[] = {0xFFFFFFFFu, 0xB4B4B4B4u, 0xFF80C0FFu};
    for (Blend blend : {Blend::Over, Blend::Add, Blend::Copy})
        for (Pixel tint : tints)
            for (bool mirrored : {false, true}) {
                const auto pictures = drawnAtEveryLevel(120, 60, [&](Image& dst) {
                    // Widths from one pixel to past three steps of eight, clipped on the left.
                    for (int w = 1; w <= 27; ++w)
                        copy(dst, IRect{2, 0, 120, 60}, IRect{w % 5, 2 * w, w % 5 + w, 2 * w + 2}, tex, w, w,
                             mirrored, false, tint, blend);
                });
                EXPECT_EQ(differing(pictures[1], pictures[0]), 0)
                    << "blend " << int(blend) << ", tint " << std::hex << tint
                    << (mirrored ? ", mirrored" : "");
            }
}

TEST(WideLoops, AnEnlargedFrameInAnAtlasDrawsWhatTheFrameAloneDraws) {
    // Filtering keeps to the frame's texels: the rows above its first middle and below its last
    // one, and the pixels beside them, weigh only the frame's edge texels, never the atlas's others.
    // The frame ends the atlas's pixels, so its last rows are read up to the last texel there is.
    const Image atlas = noise(64, 40);
    const IRect frame{24, 10, 64, 40};
    Image alone(frame.x1 - frame.x0, frame.y1 - frame.y0, 0);
    for (int y = 0; y < alone.height; ++y)
        for (int x = 0; x < alone.width; ++x)
            alone.row(y)[x] = atlas.row(frame.y0 + y)[frame.x0 + x];
    const IRect whole{0, 0, alone.width, alone.height};
    for (float scale : {1.3f, 2.f, 3.5f})
        for (float sign : {1.f, -1.f})
            for (Blend blend : {Blend::Over, Blend::Copy}) {
                const auto inAtlas = drawnAtEveryLevel(200, 160, [&](Image& dst) {
                    drawScaled(dst, atlas, frame, 4.25f, 3.5f, sign * scale, scale, 0xFFFFFFFFu, blend);
                });
                const auto byItself = drawnAtEveryLevel(200, 160, [&](Image& dst) {
                    drawScaled(dst, alone, whole, 4.25f, 3.5f, sign * scale, scale, 0xFFFFFFFFu, blend);
                });
                for (size_t level = 0; level < inAtlas.size(); ++level)
                    EXPECT_EQ(differing(inAtlas[level], byItself[level]), 0)
                        << "level " << level << ", scale " << sign * scale << ", blend " << int(blend);
            }
}
