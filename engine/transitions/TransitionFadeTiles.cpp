// Each tile waits for the wave to reach it, then shrinks about its centre (or flattens, for the up
// and down waves) within a fixed share of the duration; the last tile is gone exactly at the end.
#include "engine/transitions/TransitionFadeTiles.h"

#include "engine/transitions/TransitionMath.h"

namespace engine {

void TransitionFadeTiles::compose(Renderer& r, float p) {
    using namespace transition_math;
    // The share of the duration one tile takes to vanish; the rest staggers the tiles.
    constexpr float SPAN = 0.35f;
    drawImage(r, inImage());
    TileGrid grid(imageSize(), COLUMNS);
    const float diagonal = float(grid.cols - 1 + grid.rows - 1);
    const float tall = float(std::max(1, grid.rows - 1));
    for (int j = 0; j < grid.rows; ++j)
        for (int i = 0; i < grid.cols; ++i) {
            float wave = 0; // 0: the first tile the wave reaches, 1: the last
            switch (wave_) {
            case Wave::TowardTopRight:
                wave = diagonal > 0 ? float(i + j) / diagonal : 0;
                break;
            case Wave::TowardBottomLeft:
                wave = diagonal > 0 ? 1 - float(i + j) / diagonal : 0;
                break;
            case Wave::Upward:
                wave = float(j) / tall;
                break;
            case Wave::Downward:
                wave = 1 - float(j) / tall;
                break;
            }
            float start = wave * (1 - SPAN);
            float q = phase(p, start, start + SPAN);
            if (q >= 1) continue;
            Rect t = grid.tile(i, j);
            if (q <= 0) {
                drawImage(r, outImage(), t, AffineTransform::translation(t.origin.x, t.origin.y));
                continue;
            }
            float s = 1 - easeIn(q, 2);
            bool flatten = wave_ == Wave::Upward || wave_ == Wave::Downward;
            AffineTransform m = AffineTransform::translation(t.getMidX(), t.getMidY()) *
                                AffineTransform::scaling(flatten ? 1 : s, s) *
                                AffineTransform::translation(-t.size.width / 2, -t.size.height / 2);
            drawImage(r, outImage(), t, m);
        }
}

} // namespace engine
