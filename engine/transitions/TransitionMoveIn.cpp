// Move-in: the old picture stays, the new one slides over it.
#include "engine/transitions/TransitionMoveIn.h"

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

void TransitionMoveIn::compose(Renderer& r, float p) {
    const Vec2 start = startOffset(from_, imageSize());
    const Vec2 at = start * (1 - transition_math::easeOut(p, 2));
    drawImage(r, outImage());
    drawImage(r, inImage(), AffineTransform::translation(at.x, at.y));
}

} // namespace engine
