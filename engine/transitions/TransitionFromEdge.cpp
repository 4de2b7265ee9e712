// Move-in and slide-in: the new picture comes from one screen beyond its edge; the old one stays or
// moves along with it, one screen ahead.
#include "engine/transitions/TransitionFromEdge.h"

#include "engine/transitions/TransitionMath.h"

namespace engine {

namespace {
// Where the new scene starts: one screen beyond the edge it comes from.
Vec2 startOffset(TransitionEdge edge, Size size) {
    switch (edge) {
    case TransitionEdge::Left:
        return Vec2(-size.width, 0);
    case TransitionEdge::Right:
        return Vec2(size.width, 0);
    case TransitionEdge::Top:
        return Vec2(0, size.height);
    case TransitionEdge::Bottom:
        return Vec2(0, -size.height);
    }
    return Vec2();
}
} // namespace

void TransitionFromEdge::compose(Renderer& r, float p) {
    const Vec2 start = startOffset(from_, imageSize());
    const Vec2 at = start * (1 - transition_math::easeOut(p, 2));
    if (pushesOldScene()) {
        const Vec2 old = at - start;
        drawImage(r, outImage(), AffineTransform::translation(old.x, old.y));
    } else {
        drawImage(r, outImage());
    }
    drawImage(r, inImage(), AffineTransform::translation(at.x, at.y));
}

} // namespace engine
