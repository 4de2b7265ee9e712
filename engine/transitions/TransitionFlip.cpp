// The card is a fine grid turned in 3D about an axis through the screen centre and projected from
// a camera in front of it. The old scene shows until the card stands edge-on, the new one after;
// the card darkens as it turns away from the light.
#include "engine/transitions/TransitionFlip.h"

#include "engine/transitions/TransitionMath.h"

#include <cmath>
#include <vector>

namespace engine {

void TransitionFlip::compose(Renderer& r, float p) {
    using namespace transition_math;
    // Slow start and end, so the turn feels like it has weight.
    float turned = PI * (1 - std::cos(PI * p)) / 2; // 0..pi
    bool showIn = turned >= PI / 2;
    float angle = showIn ? turned - PI : turned;

    Vec2 axis;
    float sign = 1;
    switch (axis_) {
    case Axis::Vertical:
        axis = Vec2(0, 1);
        if (orientation_ == TransitionOrientation::RightOver) sign = -1;
        break;
    case Axis::Horizontal:
        axis = Vec2(1, 0);
        if (orientation_ == TransitionOrientation::DownOver) sign = -1;
        break;
    case Axis::Diagonal:
        axis = Vec2(std::sqrt(0.5f), std::sqrt(0.5f));
        if (orientation_ == TransitionOrientation::RightOver) sign = -1;
        break;
    }
    angle *= sign;
    const float c = std::cos(angle), s = std::sin(angle);
    const float zoom = zoom_ ? 1 - 0.5f * std::sin(PI * p) : 1;
    const Size size = imageSize();
    const Vec2 centre(size.width / 2, size.height / 2);
    const float camera = 1.6f * std::max(size.width, size.height);

    auto project = [&](Vec2 pt) {
        // Rodrigues' rotation of (X, Y, 0) about the in-plane unit axis.
        Vec2 v = pt - centre;
        float along = axis.dot(v);
        Vec2 flat = v * c + axis * (along * (1 - c));
        float z = (axis.x * v.y - axis.y * v.x) * s;
        float k = camera / (camera - z * zoom);
        return centre + flat * (zoom * k);
    };
    drawImageMesh(r, showIn ? inImage() : outImage(), 8, 12, project);
    // Shading as a dark veil over the card's outline: the same picture as tinting the mesh, at less
    // than half the cost on the software renderer.
    uint8_t shade = channel(255 * 0.55f * (1 - std::fabs(c)));
    if (shade > 0) {
        const std::vector<Vec2> outline{project(Vec2(0, 0)), project(Vec2(size.width, 0)),
                                        project(Vec2(size.width, size.height)),
                                        project(Vec2(0, size.height))};
        fillPolygon(r, outline, [shade](Vec2) { return Color4B(0, 0, 0, shade); });
    }
}

} // namespace engine
