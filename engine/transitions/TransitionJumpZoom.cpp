// Jump-zoom: two hops of a quarter screen's height each way.
#include "engine/transitions/TransitionJumpZoom.h"

#include "engine/transitions/TransitionMath.h"

#include <cmath>

namespace engine {

// Draws one image per frame, swapping old for new at p = 0.5, when the half-size picture sits a
// full width off centre and so out of view.
void TransitionJumpZoom::compose(Renderer& r, float p) {
    using namespace transition_math;
    constexpr int JUMPS = 2;
    const Size size = imageSize();
    const Vec2 centre(size.width / 2, size.height / 2);
    // A parabola per jump: 0 at q = 0, 0.5 and 1, peaking at width / 4 when q = 0.25 or 0.75.
    auto hop = [&](float q) {
        float f = std::fmod(q * JUMPS, 1.f);
        return size.width / 4 * 4 * f * (1 - f);
    };
    // Scales about the centre first, so the offset stays in unscaled units.
    auto place = [&](float scale, Vec2 offset) {
        return AffineTransform::translation(centre.x + offset.x, centre.y + offset.y) *
               AffineTransform::scaling(scale, scale) * AffineTransform::translation(-centre.x, -centre.y);
    };
    if (p < 0.5f) {
        float shrink = phase(p, 0, 0.25f), jump = phase(p, 0.25f, 0.5f);
        drawImage(r, outImage(), place(1 - 0.5f * shrink, Vec2(-size.width * jump, hop(jump))));
    } else {
        // Clamping holds jump at 1 while grow runs, leaving the scene centred.
        float jump = phase(p, 0.5f, 0.75f), grow = phase(p, 0.75f, 1);
        drawImage(r, inImage(), place(0.5f + 0.5f * grow, Vec2(size.width * (1 - jump), hop(jump))));
    }
}

} // namespace engine
