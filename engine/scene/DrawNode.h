// A node of vector primitives (dots, thick segments, polygons, rectangles) drawn as coloured triangles.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <memory>
#include <vector>

namespace engine {

class DrawNode;
using DrawNodePtr = std::shared_ptr<DrawNode>;

/// Keeps the primitives it was asked to draw, in its own space, and draws them every frame with its
/// world transform, displayed opacity and colour (a tint, white by default) until clear(). Shapes are
/// built without overlapping triangles, so a translucent colour blends evenly.
class DrawNode : public Node {
  public:
    DrawNode() = default;
    static DrawNodePtr create();
    std::string getDescription() const override { return "DrawNode"; }

    /// A filled circle.
    void drawDot(Vec2 center, float radius, Color4B color);
    /// A line of width 2 * radius with round ends.
    void drawSegment(Vec2 from, Vec2 to, float radius, Color4B color);
    /// A one-unit-wide line.
    void drawLine(Vec2 from, Vec2 to, Color4B color) { drawSegment(from, to, 0.5f, color); }
    /// A filled polygon (convex or not, without self-crossings) with an optional border of borderWidth
    /// centred on its outline; a transparent fill or a zero width leaves that part out.
    void drawPolygon(const std::vector<Vec2>& points, Color4B fill, float borderWidth, Color4B borderColor);
    /// The one-unit-wide outline of the rectangle with corners origin and dest.
    void drawRect(Vec2 origin, Vec2 dest, Color4B color);
    /// A filled rectangle with corners origin and dest.
    void drawSolidRect(Vec2 origin, Vec2 dest, Color4B color);
    /// Forgets every primitive.
    void clear();
    /// True when nothing is left to draw.
    bool isEmpty() const { return shapes_.empty(); }

    void setBlendMode(BlendMode b) { blend_ = b; }
    BlendMode getBlendMode() const { return blend_; }

    /// The triangles of every primitive in node space, built for a given world scale (for tests and tools).
    const std::vector<Vertex>& getTriangles(float worldScale = 1);

    void draw(Renderer& r, const AffineTransform& world, uint8_t opacity, Color3B color) override;

  private:
    enum class Kind { Dot, Segment, Polygon };
    struct Shape {
        Kind kind;
        std::vector<Vec2> points; // the centre, the two ends, or the outline
        float radius = 0;         // dots and segments; the border width of polygons
        Color4B color;            // fill
        Color4B border;
    };
    void tessellate(float worldScale);

    std::vector<Shape> shapes_;
    std::vector<Vertex> local_;
    std::vector<Vertex> world_;
    float tessScale_ = 0;
    bool dirty_ = true;
    BlendMode blend_ = BlendMode::Alpha;
};

} // namespace engine
