// Wire frames are round-capped segments, so joints look closed at any width.
#include "src/framework/nodes/DrawNodeExtend.h"

void DrawNodeExtend::drawWireframe(const std::vector<engine::Vec2>& points, float lineWidth,
                                   engine::Color4B color, bool close) {
    if (points.empty()) return;
    float r = lineWidth / 2;
    if (points.size() == 1) {
        drawDot(points[0], r, color);
        return;
    }
    for (size_t i = 0; i + 1 < points.size(); ++i)
        drawSegment(points[i], points[i + 1], r, color);
    if (close) drawSegment(points.back(), points.front(), r, color);
}
