// Draw nodes keep their primitives as shapes and turn them into triangles lazily, with enough segments
// on curves for the scale they are drawn at.
#include "engine/scene/DrawNode.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The draw calls only append shapes in node space and set dirty_. Each frame draw() takes the
// scale out of the world transform and asks getTriangles() for local_, which tessellate() rebuilds
// when the shapes have changed or the scale has moved too far. The vertices are then copied into
// world_ with the transform, tint and opacity applied, so moving or fading a node needs no new
// triangulation.
constexpr float kPi = 3.14159265358979f;

// Segments of a full circle of this radius on screen: edges of about 3 pixels.
int circleSegments(float screenRadius) {
    // The circumference divided by 3 and rounded up: a radius of 10 gives 62.8 / 3, so 21
    // segments. The clamp keeps tiny circles at 12 and stops the growth at 360, reached near a
    // radius of 172.
    int n = int(std::ceil(2 * kPi * screenRadius / 3));
    return std::clamp(n, 12, 360);
}

Vec2 normalized(Vec2 v) {
    float l = v.length();
    return l > 0 ? v / l : Vec2();
}

Vec2 perp(Vec2 v) {
    return {-v.y, v.x};
}

void triangle(std::vector<Vertex>& out, Vec2 a, Vec2 b, Vec2 c, Color4B color) {
    out.push_back({a, color, {}});
    out.push_back({b, color, {}});
    out.push_back({c, color, {}});
}

// A convex outline as a fan around an inner point: no two triangles overlap.
void fan(std::vector<Vertex>& out, Vec2 center, const std::vector<Vec2>& outline, Color4B color) {
    for (size_t i = 0; i < outline.size(); ++i)
        triangle(out, center, outline[i], outline[(i + 1) % outline.size()], color);
}

// The outline without repeated consecutive points (the closing point included).
std::vector<Vec2> distinct(const std::vector<Vec2>& pts) {
    std::vector<Vec2> out;
    for (Vec2 p : pts)
        if (out.empty() || out.back().distance(p) > 1e-5f) out.push_back(p);
    // A caller may close the outline by repeating its first point; that copy would make a
    // zero-length edge, which has no normal for border() to use.
    while (out.size() > 1 && out.front().distance(out.back()) <= 1e-5f)
        out.pop_back();
    return out;
}

float signedArea(const std::vector<Vec2>& p) {
    // The shoelace sum: positive for a counter-clockwise outline, negative for a clockwise one.
    // The unit square (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1.
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i)
        a += p[i].cross(p[(i + 1) % p.size()]);
    return a / 2;
}

bool isConvex(const std::vector<Vec2>& p) {
    int sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        float cr = (b - a).cross(c - b);
        if (cr == 0) continue;
        int s = cr > 0 ? 1 : -1;
        if (sign && s != sign) return false;
        sign = s;
    }
    return true;
}

bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Counter-clockwise triangle; points on an edge count as inside so no ear cuts through a vertex.
    return (b - a).cross(p - a) >= 0 && (c - b).cross(p - b) >= 0 && (a - c).cross(p - c) >= 0;
}

// Ear clipping of a simple polygon; what cannot be cut (a self-crossing outline) is fanned.
void fillPolygon(std::vector<Vertex>& out, const std::vector<Vec2>& pts, Color4B color) {
    if (isConvex(pts)) {
        for (size_t i = 1; i + 1 < pts.size(); ++i)
            triangle(out, pts[0], pts[i], pts[i + 1], color);
        return;
    }
    std::vector<Vec2> v = pts;
    // The ear test below reads a positive cross product as a convex corner, which holds only for
    // counter-clockwise outlines.
    if (signedArea(v) < 0) std::reverse(v.begin(), v.end());
    while (v.size() > 3) {
        bool cut = false;
        // Stops at the first cut, since the erase shifts the indices. In the L-shape (0,0), (2,0),
        // (2,1), (1,1), (1,2), (0,2) the corner (0,0) is refused because (1,1) lies on its
        // triangle's edge, and (2,0) is cut instead.
        for (size_t i = 0; i < v.size() && !cut; ++i) {
            size_t ia = (i + v.size() - 1) % v.size(), ic = (i + 1) % v.size();
            Vec2 a = v[ia], b = v[i], c = v[ic];
            float cr = (b - a).cross(c - b);
            if (cr < 0) continue; // a reflex corner
            if (cr > 0) {
                bool empty = true;
                for (size_t j = 0; j < v.size() && empty; ++j)
                    if (j != ia && j != i && j != ic && insideTriangle(v[j], a, b, c)) empty = false;
                if (!empty) continue;
                triangle(out, a, b, c, color);
            }
            v.erase(v.begin() + ptrdiff_t(i)); // a straight corner adds no area
            cut = true;
        }
        // With no corner left to cut the loop would never end, so the rest is fanned and the
        // method returns.
        if (!cut) {
            for (size_t i = 1; i + 1 < v.size(); ++i)
                triangle(out, v[0], v[i], v[i + 1], color);
            return;
        }
    }
    if (v.size() == 3) triangle(out, v[0], v[1], v[2], color);
}

// A band of the given width centred on a closed outline, with mitred corners (limited on sharp ones).
void border(std::vector<Vertex>& out, const std::vector<Vec2>& p, float width, Color4B color) {
    const size_t n = p.size();
    const float h = width / 2;
    std::vector<Vec2> inner(n), outer(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 n0 = perp(normalized(p[i] - p[(i + n - 1) % n]));
        Vec2 n1 = perp(normalized(p[(i + 1) % n] - p[i]));
        Vec2 m = n0 + n1;
        float len = h;
        if (m.length() < 1e-4f) {
            m = n1; // the outline turns back on itself
        } else {
            m = normalized(m);
            // Dividing by the cosine of half the turn keeps the band's edges h away from the
            // outline: at a right angle with h = 1 the corner moves 1.41. The 0.25 floor limits a
            // spike to 4 * h.
            len = h / std::max(m.dot(n1), 0.25f);
        }
        // The normals point left of the walking direction, so on a counter-clockwise outline
        // `inner` holds the points outside it; the band covers the same area either way.
        inner[i] = p[i] - m * len;
        outer[i] = p[i] + m * len;
    }
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        triangle(out, inner[i], outer[i], outer[j], color);
        triangle(out, inner[i], outer[j], inner[j], color);
    }
}

} // namespace

DrawNodePtr DrawNode::create() {
    return std::make_shared<DrawNode>();
}

void DrawNode::drawDot(Vec2 center, float radius, Color4B color) {
    if (radius <= 0 || color.a == 0) return;
    shapes_.push_back({Kind::Dot, {center}, radius, color, {}});
    dirty_ = true;
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4B color) {
    if (radius <= 0 || color.a == 0) return;
    shapes_.push_back({Kind::Segment, {from, to}, radius, color, {}});
    dirty_ = true;
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, Color4B fill, float borderWidth,
                           Color4B borderColor) {
    std::vector<Vec2> pts = distinct(points);
    if (pts.size() < 3) return;
    if (borderWidth <= 0) borderColor.a = 0;
    if (fill.a == 0 && borderColor.a == 0) return;
    shapes_.push_back({Kind::Polygon, std::move(pts), std::max(borderWidth, 0.f), fill, borderColor});
    dirty_ = true;
}

void DrawNode::drawRect(Vec2 origin, Vec2 dest, Color4B color) {
    drawPolygon({origin, {dest.x, origin.y}, dest, {origin.x, dest.y}}, Color4B(0, 0, 0, 0), 1, color);
}

void DrawNode::drawSolidRect(Vec2 origin, Vec2 dest, Color4B color) {
    drawPolygon({origin, {dest.x, origin.y}, dest, {origin.x, dest.y}}, color, 0, Color4B(0, 0, 0, 0));
}

void DrawNode::clear() {
    shapes_.clear();
    local_.clear();
    dirty_ = true;
}

void DrawNode::tessellate(float s) {
    local_.clear();
    for (const Shape& sh : shapes_) {
        switch (sh.kind) {
        case Kind::Dot: {
            // Only the segment count depends on the scale; the points stay in node space.
            int n = circleSegments(sh.radius * s);
            std::vector<Vec2> ring(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                float a = 2 * kPi * float(i) / float(n);
                ring[size_t(i)] = sh.points[0] + Vec2(std::cos(a), std::sin(a)) * sh.radius;
            }
            fan(local_, sh.points[0], ring, sh.color);
            break;
        }
        case Kind::Segment: {
            Vec2 a = sh.points[0], b = sh.points[1];
            int half = std::max(circleSegments(sh.radius * s) / 2, 4);
            // The capsule's outline: a half circle round `to`, then one round `from`; it is convex.
            float dir = std::atan2(b.y - a.y, b.x - a.x);
            if (a.distance(b) < 1e-5f) dir = 0;
            std::vector<Vec2> ring;
            ring.reserve(size_t(half + 1) * 2);
            // For a segment from (0,0) to (10,0) with radius 1 this arc runs from (10,1) through
            // (11,0) to (10,-1), and the next from (0,-1) through (-1,0) to (0,1). The straight
            // sides are the outline's edges between the two arcs.
            for (int k = 0; k <= half; ++k) {
                float ang = dir + kPi / 2 - kPi * float(k) / float(half);
                ring.push_back(b + Vec2(std::cos(ang), std::sin(ang)) * sh.radius);
            }
            for (int k = 0; k <= half; ++k) {
                float ang = dir - kPi / 2 - kPi * float(k) / float(half);
                ring.push_back(a + Vec2(std::cos(ang), std::sin(ang)) * sh.radius);
            }
            fan(local_, (a + b) / 2, ring, sh.color);
            break;
        }
        case Kind::Polygon:
            if (sh.color.a) fillPolygon(local_, sh.points, sh.color);
            if (sh.border.a && sh.radius > 0) border(local_, sh.points, sh.radius, sh.border);
            break;
        }
    }
    tessScale_ = s;
    dirty_ = false;
}

// Triangles built at scale 1 serve from 0.8 to 1.25, so a slow zoom does not rebuild them each
// frame. The reference is to local_, which the next rebuild or clear() overwrites.
const std::vector<Vertex>& DrawNode::getTriangles(float worldScale) {
    // Rebuild only when the drawn size of curves changed noticeably.
    if (dirty_ || worldScale > tessScale_ * 1.25f || worldScale < tessScale_ * 0.8f) tessellate(worldScale);
    return local_;
}

void DrawNode::draw(Renderer& r, const AffineTransform& world, uint8_t opacity, Color3B color) {
    if (shapes_.empty() || opacity == 0) return;
    // The square root of the area factor, a mean of both axes: scaling by 2 and 8 gives 4. A
    // mirrored node has a negative determinant, hence fabs.
    float scale = std::sqrt(std::fabs(world.a * world.d - world.b * world.c));
    const std::vector<Vertex>& tris = getTriangles(std::max(scale, 1e-3f));
    world_.resize(tris.size());
    for (size_t i = 0; i < tris.size(); ++i) {
        Color4B c = tris[i].color;
        world_[i].pos = world.apply(tris[i].pos);
        // A tint or opacity of 255 changes nothing; an alpha of 128 at opacity 128 becomes 64.
        world_[i].color = Color4B(uint8_t(c.r * color.r / 255), uint8_t(c.g * color.g / 255),
                                  uint8_t(c.b * color.b / 255), uint8_t(c.a * opacity / 255));
        world_[i].uv = {};
    }
    r.drawTriangles(world_, nullptr, blend_);
}

} // namespace engine
