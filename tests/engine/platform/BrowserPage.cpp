// The page's canvas size at a pixel ratio, and the drawing scale that follows the pace of frames.
#include "engine/platform/BrowserPage.h"

#include <gtest/gtest.h>

using engine::platform::canvasPixelSize;
using engine::platform::DrawScale;

TEST(BrowserPage, TheCanvasIsTheViewportAtThePixelRatioUpToTheLargestScale) {
    struct Viewport {
        double cssW, cssH, ratio, maxScale;
        int w, h;
    } cases[] = {
        {390, 844, 3, 2, 1170, 2532},   // a phone: the design area at 1.83, under twice its size
        {1920, 1080, 2, 2, 3413, 1920}, // a large screen: lowered so the design area is drawn at 2
        {390, 844, 3, 1.25, 800, 1731}, // a slow phone: lowered to 1.25
        {0, 0, 0, 2, 1, 1},             // a canvas not laid out yet
    };
    for (const auto& c : cases) {
        int w = 0, h = 0;
        canvasPixelSize(640, 960, c.cssW, c.cssH, c.ratio, w, h, c.maxScale);
        EXPECT_EQ(w, c.w) << c.cssW << "x" << c.cssH << " at " << c.ratio;
        EXPECT_EQ(h, c.h) << c.cssW << "x" << c.cssH << " at " << c.ratio;
    }
}

TEST(BrowserPage, TheDrawingScaleStepsDownWhileFramesComeLate) {
    DrawScale s;
    auto run = [&s](double ms, double seconds) {
        for (double t = 0; t < seconds * 1000; t += ms)
            s.frame(ms);
        return s.scale();
    };
    EXPECT_EQ(run(1000.0 / 60, 30), DrawScale::MAX); // on time: stays sharp
    EXPECT_EQ(run(17.5, 30), DrawScale::MAX);        // a frame every 17.5 ms is not late yet
    EXPECT_EQ(run(33.3, 1), DrawScale::MAX);         // a moment late: nothing changes
    EXPECT_EQ(run(33.3, 1), 1.75);                   // late for a while: a step down
    EXPECT_EQ(run(500, 30), 1.75);                   // stalls (a hidden page) change nothing
    EXPECT_EQ(run(1000.0 / 60, 30), 1.75);           // on time again: it stays
    EXPECT_EQ(run(33.3, 60), DrawScale::MIN);        // late all along: down to the design size
}
