// Shapes: thin owners of their Chipmunk shape.
#include "engine/physics/PhysicsShape.h"

#include "engine/physics/Chipmunk.h"

#include <algorithm>

namespace engine {

// Keeps a shape's kind and material, frees its Chipmunk shape on destruction, and gives the extent
// that limits how far its body may travel in one step.
PhysicsShape::PhysicsShape(PhysicsBody* body, PhysicsShapeType type, const PhysicsMaterial& m)
    : body_(body), type_(type), material_(m) {}

PhysicsShape::~PhysicsShape() {
    if (shape_) {
        cpShapeSetUserData(shape_, nullptr);
        cpShapeFree(shape_);
    }
}

float PhysicsShape::getMinExtent() const {
    switch (type_) {
    case PhysicsShapeType::Circle:
        return radius_;
    case PhysicsShapeType::Box:
        return std::min(size_.width, size_.height) / 2;
    // Thin edges count as 0.5, so a radius of 0 never yields a zero extent.
    case PhysicsShapeType::EdgeSegment:
        return std::max(radius_, 0.5f);
    }
    return radius_;
}

} // namespace engine
