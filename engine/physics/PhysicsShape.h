// One collision shape of a physics body: a circle, a box, or an edge segment.
#pragma once

#include "engine/base/Types.h"

#include <memory>

struct cpShape;

namespace engine {

class PhysicsBody;

/// Surface properties of a shape.
struct PhysicsMaterial {
    /// Bounciness: 0 absorbs an impact, 1 keeps all of its speed.
    float restitution = 0.5f;
    /// Coulomb friction coefficient.
    float friction = 0.5f;
};

/// The kinds of shape a body can carry.
enum class PhysicsShapeType { Circle, Box, EdgeSegment };

/// A shape in its body's space (origin at the body's node position, unrotated). Made and owned by
/// a PhysicsBody.
class PhysicsShape {
  public:
    ~PhysicsShape();
    PhysicsShape(const PhysicsShape&) = delete;
    PhysicsShape& operator=(const PhysicsShape&) = delete;

    /// What kind of shape this is.
    PhysicsShapeType getType() const { return type_; }
    /// The body carrying this shape.
    PhysicsBody* getBody() const { return body_; }
    /// Circle radius; for a box, half its smaller side; for an edge, half its thickness.
    float getRadius() const { return radius_; }
    /// Circle centre or box centre in body space.
    Vec2 getOffset() const { return offset_; }
    /// Box size.
    Size getSize() const { return size_; }
    /// Edge end points in body space.
    Vec2 getPointA() const { return a_; }
    Vec2 getPointB() const { return b_; }
    /// Its restitution and friction.
    const PhysicsMaterial& getMaterial() const { return material_; }
    /// The smallest distance from the shape's core to its outline: how far it may move in one
    /// sub-step without passing through a thin edge.
    float getMinExtent() const;

    /// Engine-internal: the Chipmunk shape.
    cpShape* cp() const { return shape_; }

  private:
    friend class PhysicsBody;
    PhysicsShape(PhysicsBody* body, PhysicsShapeType type, const PhysicsMaterial& m);

    PhysicsBody* body_;
    PhysicsShapeType type_;
    PhysicsMaterial material_;
    float radius_ = 0;
    Vec2 offset_, a_, b_;
    Size size_;
    cpShape* shape_ = nullptr;
};

} // namespace engine
