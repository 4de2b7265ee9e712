// Slide-in: both pictures move together, one screen apart.
#include "engine/transitions/TransitionSlideIn.h"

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

void TransitionSlideIn::compose(Renderer& r, float p) {
    const Vec2 start = startOffset(from_, imageSize());
    const Vec2 at = start * (1 - transition_math::easeOut(p, 2));
    const Vec2 old = at - start;
    drawImage(r, outImage(), AffineTransform::translation(old.x, old.y));
    drawImage(r, inImage(), AffineTransform::translation(at.x, at.y));
}

} // namespace engine
