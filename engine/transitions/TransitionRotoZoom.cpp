// Roto-zoom about the screen centre.
#include "engine/transitions/TransitionRotoZoom.h"

#include "engine/transitions/TransitionMath.h"

namespace engine {

// Spins and shrinks the old picture about the screen centre in the first half, then lets the new
// one grow and unwind, both placed by one matrix builder.
void TransitionRotoZoom::compose(Renderer& r, float p) {
    using namespace transition_math;
    constexpr float TURNS = 720;
    const Size size = imageSize();
    auto place = [&](float scale, float degrees) {
        return AffineTransform::translation(size.width / 2, size.height / 2) *
               AffineTransform::rotationCW(degrees) * AffineTransform::scaling(scale, scale) *
               AffineTransform::translation(-size.width / 2, -size.height / 2);
    };
    if (p < 0.5f) {
        float q = phase(p, 0, 0.5f);
        drawImage(r, outImage(), place(1 - 0.999f * q, TURNS * q));
    } else {
        // At q = 0.5 the scale is 0.5005 and the angle -360; at q = 1 the picture stands upright
        // at full size.
        float q = phase(p, 0.5f, 1);
        drawImage(r, inImage(), place(0.001f + 0.999f * q, -TURNS * (1 - q)));
    }
}

} // namespace engine
