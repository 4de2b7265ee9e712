// Outlines of visible texels: they hold every texel that shows, leave out clear corners, and a
// sprite drawn inside its outline draws exactly what it draws whole.
#include "engine/render/TexelOutline.h"

#include "engine/render/Raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace engine::raster;

namespace texel_outline_test {

/// A w x h image, clear but for a soft disc in the frame at (fx, fy) of size fw x fh.
static Image disc(int w, int h, int fx, int fy, int fw, int fh) {
    Image img(w, h, 0);
    const float cx = fx + fw / 2.f, cy = fy + fh / 2.f, r = std::min(fw, fh) / 2.f - 1;
    for (int y = fy; y < fy + fh; ++y)
        for (int x = fx; x < fx + fw; ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            const auto a = uint32_t(std::clamp((r - d) * 255.f, 0.f, 255.f));
            img.row(y)[x] = a << 24 | (a * 3 / 4) << 16 | (a / 2) << 8 | a / 4;
        }
    return img;
}

/// Whether (u, v) lies inside the convex outline (either winding).
static bool inside(const TexelOutline& o, float u, float v) {
    int sign = 0;
    for (int k = 0; k < o.count; ++k) {
        const int n = (k + 1) % o.count;
        const float cross = (o.u[n] - o.u[k]) * (v - o.v[k]) - (o.v[n] - o.v[k]) * (u - o.u[k]);
        if (std::fabs(cross) < 1e-4f) continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign && s != sign) return false;
        sign = s;
    }
    return true;
}

} // namespace texel_outline_test

using namespace texel_outline_test;

TEST(TexelOutline, HoldsEveryVisibleTexelGrownByHalfATexelAndLeavesOutTheClearCorners) {
    // A disc in a frame of an atlas, with other texels beside it that are not the frame's.
    Image img = disc(200, 120, 40, 20, 96, 80);
    img.row(10)[10] = 0xFFFFFFFFu;
    const IRect frame{40, 20, 136, 100};
    const TexelOutline o = outlineOf(img, frame);
    ASSERT_EQ(o.count, 8);
    double area = 0;
    for (int k = 0; k < 8; ++k) {
        EXPECT_GE(o.u[k], frame.x0);
        EXPECT_LE(o.u[k], frame.x1);
        EXPECT_GE(o.v[k], frame.y0);
        EXPECT_LE(o.v[k], frame.y1);
        const int n = (k + 1) % 8;
        area += double(o.u[k]) * o.v[n] - double(o.u[n]) * o.v[k];
    }
    EXPECT_LT(std::fabs(area) / 2, 0.9 * 96 * 80);
    for (int y = frame.y0; y < frame.y1; ++y)
        for (int x = frame.x0; x < frame.x1; ++x) {
            if ((img.row(y)[x] >> 24) == 0) continue;
            for (float du : {-0.5f, 1.5f})
                for (float dv : {-0.5f, 1.5f}) {
                    const float u = std::clamp(x + du, 40.f, 136.f), v = std::clamp(y + dv, 20.f, 100.f);
                    ASSERT_TRUE(inside(o, u, v)) << "texel " << x << "," << y;
                }
        }
}

TEST(TexelOutline, NoneForOpaqueClearOrAlmostFullFrames) {
    Image opaque(64, 64, 0xFF102030u);
    EXPECT_EQ(outlineOf(opaque, IRect{0, 0, 64, 64}).count, 0);
    Image clear(64, 64, 0);
    EXPECT_EQ(outlineOf(clear, IRect{0, 0, 64, 64}).count, 0);
    Image full(64, 64, 0x80404040u);
    full.row(0)[0] = 0; // one clear corner texel is not worth an outline
    EXPECT_EQ(outlineOf(full, IRect{0, 0, 64, 64}).count, 0);
}

TEST(TexelOutline, ASpriteDrawnInsideItsOutlineDrawsWhatItDrawsWhole) {
    const Image img = disc(100, 90, 0, 0, 100, 90);
    const IRect frame{0, 0, 100, 90};
    const TexelOutline o = outlineOf(img, frame);
    ASSERT_EQ(o.count, 8);
    struct Case {
        const char* name;
        float degrees, scale;
        Blend blend;
    };
    for (const Case& c :
         {Case{"turned, shrunk", 33, 0.7f, Blend::Over}, Case{"turned, enlarged", 150, 2.3f, Blend::Add},
          Case{"upright, enlarged", 0, 1.6f, Blend::Over}}) {
        SCOPED_TRACE(c.name);
        // Texel (u, v) goes to the target through a turn and a scale about (200, 180).
        const float a = c.degrees * 3.14159265f / 180, cs = std::cos(a) * c.scale, sn = std::sin(a) * c.scale;
        auto place = [&](float u, float v) {
            const float du = u - 50, dv = v - 45;
            return std::pair<float, float>{200 + cs * du - sn * dv + 0.3f, 180 + sn * du + cs * dv + 0.1f};
        };
        Corner quad[4];
        const float uv[4][2] = {{0, 90}, {100, 90}, {100, 0}, {0, 0}};
        for (int i = 0; i < 4; ++i) {
            auto [x, y] = place(uv[i][0], uv[i][1]);
            quad[i] = Corner{x, y, uv[i][0], uv[i][1], 0xFFC0C0C0u};
        }
        Corner outline[8];
        for (int k = 0; k < 8; ++k) {
            auto [x, y] = place(o.u[k], o.v[k]);
            outline[k] = Corner{x, y, o.u[k], o.v[k], 0};
        }
        Image whole(400, 360, 0xFF204060u), trimmed = whole;
        const IRect all{0, 0, 400, 360};
        polygon(whole, all, quad, 4, &img, frame, c.blend);
        polygon(trimmed, all, quad, 4, &img, frame, c.blend, outline, 8);
        int differ = 0;
        for (size_t i = 0; i < whole.pixels.size(); ++i)
            differ += whole.pixels[i] != trimmed.pixels[i];
        EXPECT_EQ(differ, 0);
    }
}
