// A screen that redraws only the tiles whose draw calls changed shows, frame after frame, exactly
// what a screen redrawn whole shows: with things turning, moving, fading, clipped, drawn into a
// render texture, at a scale, on several threads, and through frames where nothing changes.
#include "engine/render/Raster.h"
#include "engine/render/SoftRenderer.h"
#include "engine/render/Texture.h"

#include "RenderTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;
using namespace render_test;

namespace redraw_changes_test {

/// A renderer whose screen pixels a test can read as drawn.
class Screen : public SoftRenderer {
  public:
    Screen(int threads, float scale, bool changesOnly) : SoftRenderer(Size(640, 960), threads) {
        setScreenScale(scale);
        setRedrawChangesOnly(changesOnly);
        canvas = createRenderTexture(96, 96);
    }
    const std::vector<raster::Pixel, raster::UninitializedAllocator<raster::Pixel>>& pixels() const {
        return screen().pixels;
    }
    TexturePtr canvas;
};

struct Art {
    TexturePtr backdrop = quadrantTexture(640, 960);
    TexturePtr paper = quadrantTexture(64, 48);
    TexturePtr glass = Texture::solid(40, 40, Color4B(250, 200, 90, 150));
    TexturePtr tile = quadrantTexture(64, 48), otherTile = Texture::solid(64, 48, kMagenta);
};

static AffineTransform placed(float x, float y, float degrees = 0, float scale = 1) {
    return AffineTransform::translation(x, y) * AffineTransform::rotationCW(degrees) *
           AffineTransform::scaling(scale, scale);
}

static void sprite(Renderer& r, Texture& t, const AffineTransform& m, Color4B tint = kWhite,
                   BlendMode blend = BlendMode::Alpha) {
    const Size size = t.getContentSize();
    r.drawTexture(t, Rect(0, 0, size.width, size.height), false, size, m, tint, blend, false, false);
}

/// Frames 41 to 48 show the same picture.
static int still(int frame) {
    return frame >= 41 && frame <= 48 ? 41 : frame;
}

/// Frame f of the animation.
static void drawFrame(Screen& r, const Art& art, int frame) {
    const int f = still(frame);
    const float t = float(f);
    // Every seventh frame the render texture is drawn into between frames.
    if (f % 7 == 3) {
        r.setRenderTarget(r.canvas.get());
        r.clear(Color4B(90, 0, 0, 255));
        sprite(r, *art.glass, placed(10 + t, 20));
        r.setRenderTarget(nullptr);
    }
    r.beginFrame(kBlack);
    // Every fifth frame the render texture gets a new picture; it is shown every frame.
    if (f % 5 == 0) {
        Texture* before = r.setRenderTarget(r.canvas.get());
        r.clear(Color4B(0, 0, 80, 255));
        sprite(r, *art.paper, placed(48, 48, t * 11), kWhite);
        r.setRenderTarget(before);
    }
    sprite(r, *art.backdrop, AffineTransform::identity());
    sprite(r, *art.paper, placed(100, 800, 30), kWhite);               // still, turned
    sprite(r, *art.paper, placed(320, 480, t * 7, 2.2f));              // turning, enlarged
    sprite(r, *art.glass, placed(std::fmod(20 + t * 9.3f, 600), 200)); // crossing, half pixels
    sprite(r, *art.glass, placed(float(f % 30) * 20, 300));            // crossing, whole pixels
    sprite(r, *art.paper, placed(500, 100 + t * 6, 0, 0.6f),
           Color4B(255, 255, 255, uint8_t(80 + f * 3 % 170)),
           BlendMode::Additive); // rising, shrunk, fading light
    r.pushClip(Rect(200 + float(f / 10) * 16, 600, 180, 120));
    sprite(r, *art.paper, placed(260, 640, -t * 5, 3), Color4B(200, 255, 120, 255));
    r.popClip();
    // Shaded triangles whose colours pulse.
    const uint8_t pulse = uint8_t(f * 13 % 256);
    std::vector<Vertex> tri = {{{420, 700}, Color4B(pulse, 0, 255, 200), {0, 0}},
                               {{620, 760}, Color4B(0, 255, pulse, 255), {1, 0}},
                               {{520, 900}, Color4B(255, pulse, 0, 120), {0, 1}}};
    r.drawTriangles(tri, nullptr, BlendMode::Alpha);
    sprite(r, *r.canvas, placed(40, 40));
    // The same place and size, another texture every third frame.
    sprite(r, f / 3 % 2 ? *art.tile : *art.otherTile, placed(560, 880, 15));
    r.endFrame();
}

struct Case {
    const char* name;
    int threads;
    float scale;
};

} // namespace redraw_changes_test

using namespace redraw_changes_test;

TEST(RedrawChanges, FrameAfterFrameTheScreenIsWhatAWholeRedrawShows) {
    const Art art;
    for (const Case& c : {Case{"one thread", 1, 1}, Case{"three threads, 1.5x", 3, 1.5f}}) {
        SCOPED_TRACE(c.name);
        Screen changes(c.threads, c.scale, true), whole(1, c.scale, false);
        for (int frame = 0; frame < 60; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            drawFrame(changes, art, frame);
            drawFrame(whole, art, frame);
            ASSERT_EQ(changes.pixels().size(), whole.pixels().size());
            const auto differ =
                std::mismatch(changes.pixels().begin(), changes.pixels().end(), whole.pixels().begin());
            ASSERT_TRUE(differ.first == changes.pixels().end())
                << "pixel " << (differ.first - changes.pixels().begin()) << " differs";
            EXPECT_EQ(whole.redrawnTiles(), whole.screenTiles());
            const int f = still(frame);
            if (f % 5 == 0 || still(frame - 1) % 5 == 0) {
                // A frame that draws into the render texture redraws the screen whole, as does the next.
                EXPECT_EQ(changes.redrawnTiles(), changes.screenTiles());
            } else if (f == still(frame - 1)) {
                EXPECT_EQ(changes.redrawnTiles(), 0) << "a still picture redraws nothing";
            } else {
                EXPECT_GT(changes.redrawnTiles(), 0);
                EXPECT_LT(changes.redrawnTiles(), changes.screenTiles() / 2)
                    << "most of the screen stands still";
            }
        }
    }
}

TEST(RedrawChanges, ANewScaleOrFilteringRedrawsTheWholeScreen) {
    const Art art;
    Screen changes(1, 1, true), whole(1, 1, false);
    for (int frame = 40; frame < 44; ++frame) {
        if (frame == 42) changes.setScreenScale(1.25f), whole.setScreenScale(1.25f);
        if (frame == 43) raster::setFilterEnlarged(false);
        drawFrame(changes, art, frame);
        drawFrame(whole, art, frame);
        EXPECT_TRUE(changes.pixels() == whole.pixels()) << "frame " << frame;
        if (frame >= 42) {
            EXPECT_EQ(changes.redrawnTiles(), changes.screenTiles()) << "frame " << frame;
        }
    }
    raster::setFilterEnlarged(true);
}
