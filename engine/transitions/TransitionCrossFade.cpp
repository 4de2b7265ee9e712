// Cross-fade: the old picture, and the new one over it at growing opacity.
#include "engine/transitions/TransitionCrossFade.h"

#include "engine/transitions/TransitionMath.h"

namespace engine {

void TransitionCrossFade::compose(Renderer& r, float p) {
    drawImage(r, outImage());
    drawImage(r, inImage(), AffineTransform(), Color4B(255, 255, 255, transition_math::channel(p * 255)));
}

} // namespace engine
