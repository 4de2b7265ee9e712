// Shrink-grow: each scene scales about its own point a third of the way in from a side.
#include "engine/transitions/TransitionShrinkGrow.h"

#include "engine/transitions/TransitionMath.h"

namespace engine {

void TransitionShrinkGrow::compose(Renderer& r, float p) {
    using namespace transition_math;
    const Size size = imageSize();
    const float e = easeOut(p, 2);
    auto about = [&](Vec2 pivot, float scale) {
        return AffineTransform::translation(pivot.x, pivot.y) * AffineTransform::scaling(scale, scale) *
               AffineTransform::translation(-pivot.x, -pivot.y);
    };
    drawImage(r, outImage(), about(Vec2(size.width / 3, size.height / 2), 1 - 0.999f * e));
    drawImage(r, inImage(), about(Vec2(size.width * 2 / 3, size.height / 2), 0.001f + 0.999f * e));
}

} // namespace engine
