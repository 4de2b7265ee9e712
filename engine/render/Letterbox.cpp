// The scale is the largest that fits both ways; the offsets are whole design units because SDL's
// viewport is given in scaled units, so what is drawn and what is hit agree to the pixel.
#include "engine/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox Letterbox::fit(Size design, int windowW, int windowH, int drawableW, int drawableH) {
    Letterbox b;
    b.design = design;
    if (design.width <= 0 || design.height <= 0) b.design = Size(640, 960);
    drawableW = std::max(drawableW, 1);
    drawableH = std::max(drawableH, 1);
    windowW = windowW > 0 ? windowW : drawableW;
    windowH = windowH > 0 ? windowH : drawableH;
    b.drawableW = drawableW;
    b.drawableH = drawableH;
    b.pixelsPerPointX = float(drawableW) / float(windowW);
    b.pixelsPerPointY = float(drawableH) / float(windowH);
    b.scale = std::min(float(drawableW) / b.design.width, float(drawableH) / b.design.height);
    b.offsetX = std::max(0, int(std::floor((float(drawableW) / b.scale - b.design.width) / 2)));
    b.offsetY = std::max(0, int(std::floor((float(drawableH) / b.scale - b.design.height) / 2)));
    return b;
}

Vec2 Letterbox::windowToDesign(float x, float y) const {
    float px = x * pixelsPerPointX, py = y * pixelsPerPointY;
    return Vec2(px / scale - float(offsetX), design.height - (py / scale - float(offsetY)));
}

Vec2 Letterbox::normalizedToDesign(float nx, float ny) const {
    // Normalised positions are fractions of the window, which covers the whole drawable.
    float px = nx * float(drawableW), py = ny * float(drawableH);
    return Vec2(px / scale - float(offsetX), design.height - (py / scale - float(offsetY)));
}

Vec2 Letterbox::clampToDesign(Vec2 p) const {
    return Vec2(std::clamp(p.x, 0.f, design.width), std::clamp(p.y, 0.f, design.height));
}

bool Letterbox::contains(Vec2 p) const {
    return p.x >= 0 && p.y >= 0 && p.x <= design.width && p.y <= design.height;
}

Rect Letterbox::pixelRect() const {
    return Rect(float(offsetX) * scale, float(offsetY) * scale, design.width * scale, design.height * scale);
}

} // namespace engine
