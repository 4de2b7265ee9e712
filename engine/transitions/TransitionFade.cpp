// Fade through a colour: the colour covers the old scene more and more, then uncovers the new one.
#include "engine/transitions/TransitionFade.h"

#include "engine/transitions/TransitionMath.h"

namespace engine {

void TransitionFade::compose(Renderer& r, float p) {
    using transition_math::channel;
    if (p < 0.5f) {
        drawImage(r, outImage());
        fillScreen(r, Color4B(color_, channel(p * 2 * 255)));
    } else {
        drawImage(r, inImage());
        fillScreen(r, Color4B(color_, channel((1 - p) * 2 * 255)));
    }
}

} // namespace engine
