// Split: strips with whole-pixel edges, each half eased in and out.
#include "engine/transitions/TransitionSplit.h"

#include "engine/transitions/TransitionMath.h"

#include <cmath>

namespace engine {

void TransitionSplit::compose(Renderer& r, float p) {
    using namespace transition_math;
    const Size size = imageSize();
    Texture* image = p < 0.5f ? outImage() : inImage();
    // How far the strips are apart: out to a full screen at the midpoint, then back.
    float apart = p < 0.5f ? easeInOut(phase(p, 0, 0.5f), 3) : 1 - easeInOut(phase(p, 0.5f, 1), 3);
    for (int k = 0; k < PARTS; ++k) {
        float dir = k % 2 == 0 ? 1.f : -1.f;
        Rect strip;
        Vec2 at;
        if (columns_) {
            float x0 = std::round(size.width * float(k) / PARTS),
                  x1 = std::round(size.width * float(k + 1) / PARTS);
            strip = Rect(x0, 0, x1 - x0, size.height);
            at = Vec2(x0, dir * size.height * apart);
        } else {
            float y0 = std::round(size.height * float(k) / PARTS),
                  y1 = std::round(size.height * float(k + 1) / PARTS);
            strip = Rect(0, y0, size.width, y1 - y0);
            at = Vec2(dir * size.width * apart, y0);
        }
        drawImage(r, image, strip, AffineTransform::translation(at.x, at.y));
    }
}

} // namespace engine
