// The page is folded along a straight crease that sweeps from the bottom-right corner to beyond the
// top-left one. What lies past the crease is mirrored over it and drawn as the pale back of the
// paper, shaded toward the crease; a soft shadow falls on the scene being uncovered.
#include "engine/transitions/TransitionPageTurn.h"

#include "engine/transitions/TransitionMath.h"

#include <cmath>

namespace engine {

namespace {
// The part of a convex polygon on one side of the line x.n = c (below: x.n <= c).
std::vector<Vec2> clipHalf(const std::vector<Vec2>& poly, Vec2 n, float c, bool below) {
    std::vector<Vec2> out;
    auto side = [&](Vec2 v) { return below ? c - v.dot(n) : v.dot(n) - c; };
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        float fa = side(a), fb = side(b);
        if (fa >= 0) out.push_back(a);
        if ((fa >= 0) != (fb >= 0)) out.push_back(a + (b - a) * (fa / (fa - fb)));
    }
    return out;
}
} // namespace

void TransitionPageTurn::compose(Renderer& r, float p) {
    using namespace transition_math;
    const Size size = imageSize();
    const float W = size.width, H = size.height;
    Texture* page = backwards_ ? inImage() : outImage();
    Texture* under = backwards_ ? outImage() : inImage();
    float turned = backwards_ ? 1 - p : p;
    drawImage(r, under);
    if (turned <= 0) {
        drawImage(r, page);
        return;
    }
    // The crease's normal points toward the lifted corner and tilts as the page goes over.
    float a = (25 + 20 * turned) * PI / 180;
    Vec2 n(std::cos(a), -std::sin(a));
    Vec2 corner(W, 0);
    // At this distance from the corner the crease passes the far (top-left) corner: the page is gone.
    float reach = W * std::cos(a) + H * std::sin(a);
    float c = (corner - n * (reach * easeInOut(turned, 2))).dot(n);

    const std::vector<Vec2> screen{{0, 0}, {W, 0}, {W, H}, {0, H}};
    std::vector<Vec2> flat = clipHalf(screen, n, c, true);
    std::vector<Vec2> lifted = clipHalf(screen, n, c, false);
    auto white = [](Vec2) { return Color4B(); };
    drawImagePolygon(r, page, flat, AffineTransform(), white);

    // Shadow on the uncovered scene, fading out over a short band past the crease.
    constexpr float SHADOW = 36;
    fillPolygon(r, clipHalf(lifted, n, c + SHADOW, true), [&](Vec2 v) {
        float d = clamp01((v.dot(n) - c) / SHADOW);
        return Color4B(0, 0, 0, channel(110 * (1 - d)));
    });

    // The lifted part, mirrored over the crease: x' = x - 2 (x.n - c) n.
    AffineTransform mirror{1 - 2 * n.x * n.x, -2 * n.x * n.y, -2 * n.x * n.y,
                           1 - 2 * n.y * n.y, 2 * c * n.x,    2 * c * n.y};
    constexpr float ROUNDING = 120; // how far from the crease the paper still looks curved
    drawImagePolygon(r, page, lifted, mirror, [&](Vec2 v) {
        uint8_t light = channel(150 + 90 * clamp01((v.dot(n) - c) / ROUNDING));
        return Color4B(light, light, light, 255);
    });
    std::vector<Vec2> back;
    for (Vec2 v : lifted)
        back.push_back(mirror.apply(v));
    fillPolygon(r, back, [](Vec2) { return Color4B(250, 248, 240, 150); });
}

} // namespace engine
