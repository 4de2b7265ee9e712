// A rigid body attached to a node: its shapes, motion, damping and contact masks.
#pragma once

#include "engine/physics/PhysicsShape.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <memory>
#include <vector>

struct cpBody;

namespace engine {

class PhysicsWorld;
class PhysicsBody;
using PhysicsBodyPtr = std::shared_ptr<PhysicsBody>;

/// A body joins the physics world of its node's scene when the node enters it and leaves when the
/// node leaves. After each physics step the node's position and rotation follow a dynamic body;
/// setting the node's position or rotation moves the body. Shapes are in the node's space around
/// its position (its anchor point), unrotated.
///
/// Contact masks: two bodies push each other apart when each one's category shares a bit with the
/// other's collision mask; their contact begin is reported when each one's category shares a bit
/// with the other's contact-test mask, and a reported pair collides only if the listeners agree.
///
/// Linear damping d makes the speed decay as v(t) = v0 * exp(-d t), whatever the step size.
class PhysicsBody : public NodeAttachment, public std::enable_shared_from_this<PhysicsBody> {
  public:
    /// Every category bit: the default category and collision masks.
    static constexpr uint32_t ALL_BITS = 0xFFFFFFFFu;

    ~PhysicsBody() override;
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    /// A dynamic body with one circle.
    static PhysicsBodyPtr createCircle(float radius, const PhysicsMaterial& m = {}, Vec2 offset = {});
    /// A dynamic body with one solid box centred on offset.
    static PhysicsBodyPtr createBox(Size size, const PhysicsMaterial& m = {}, Vec2 offset = {});
    /// A static body with one edge from a to b, `thickness` units thick.
    static PhysicsBodyPtr createEdgeSegment(Vec2 a, Vec2 b, const PhysicsMaterial& m = {},
                                            float thickness = 1);
    /// A static body with the four edges of a box outline centred on offset.
    static PhysicsBodyPtr createEdgeBox(Size size, const PhysicsMaterial& m = {}, float thickness = 1,
                                        Vec2 offset = {});

    /// Adds a circle, a box or an edge to this body.
    PhysicsShape* addCircle(float radius, const PhysicsMaterial& m = {}, Vec2 offset = {});
    PhysicsShape* addBox(Size size, const PhysicsMaterial& m = {}, Vec2 offset = {});
    PhysicsShape* addEdgeSegment(Vec2 a, Vec2 b, const PhysicsMaterial& m = {}, float thickness = 1);
    const std::vector<std::unique_ptr<PhysicsShape>>& getShapes() const { return shapes_; }

    /// Dynamic bodies move under forces and contacts; static ones stay where their node puts them.
    void setDynamic(bool dynamic);
    bool isDynamic() const { return dynamic_; }
    /// Mass (default 1); must be positive.
    void setMass(float mass);
    float getMass() const { return mass_; }
    /// When off, contacts never turn the body (infinite moment of inertia).
    void setRotationEnable(bool enable);
    bool isRotationEnabled() const { return rotationEnabled_; }
    /// When off, the world's gravity does not pull this body.
    void setGravityEnable(bool enable) { gravityEnabled_ = enable; }
    bool isGravityEnabled() const { return gravityEnabled_; }

    /// Velocity in design units per second; ignored on static bodies.
    void setVelocity(Vec2 v);
    Vec2 getVelocity() const;
    /// Angular velocity in degrees per second, clockwise.
    void setAngularVelocity(float degreesPerSecond);
    float getAngularVelocity() const;
    /// Per-second decay rates of linear and angular speed (0: none).
    void setLinearDamping(float d);
    float getLinearDamping() const { return linearDamping_; }
    void setAngularDamping(float d);
    float getAngularDamping() const { return angularDamping_; }
    /// Changes the velocity by impulse / mass.
    void applyImpulse(Vec2 impulse);
    /// A force applied at the centre until resetForces.
    void applyForce(Vec2 force);
    void resetForces();

    /// Where the body is, in world (scene) space.
    Vec2 getPosition() const;
    /// The body's rotation in degrees, clockwise.
    float getRotation() const;

    /// The three contact masks (see the class comment); defaults all bits, none, all bits.
    void setCategoryBitmask(uint32_t bits);
    uint32_t getCategoryBitmask() const { return category_; }
    void setContactTestBitmask(uint32_t bits);
    uint32_t getContactTestBitmask() const { return contactTest_; }
    void setCollisionBitmask(uint32_t bits);
    uint32_t getCollisionBitmask() const { return collision_; }
    /// A free number for the game's own use.
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    /// A disabled body stays out of the world even while its node is in a physics scene.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// Takes the body out of its world now (deferred to the end of a running step; its further
    /// contacts in that step are ignored) and keeps it out: the same as setEnabled(false).
    void removeFromWorld() { setEnabled(false); }

    /// The node carrying this body, or null.
    Node* getNode() const { return node_; }
    /// The world the body is in (or is about to join), or null.
    PhysicsWorld* getWorld() const { return world_; }

    /// Engine-internal: the Chipmunk body.
    cpBody* cp() const { return body_; }

    /// Node hooks: join, leave and follow the node (see NodeAttachment).
    void onAttached(Node& node) override;
    void onDetached(Node& node) override;
    void onNodeEnter(Node& node) override;
    void onNodeExit(Node& node) override;
    void onNodeTransformChanged(Node& node) override;

  private:
    friend class PhysicsWorld;
    friend struct PhysicsInternal;
    PhysicsBody(bool dynamic);
    PhysicsShape* addShape(std::unique_ptr<PhysicsShape> s);
    void updateFilters();
    void updateMassAndMoment();
    void placeFromNode();
    struct ParentCache {
        Node* parent = nullptr;
        bool valid = false;
        AffineTransform worldToParent;
        float rotation = 0;
    };
    void syncNodeFromBody(ParentCache* cache = nullptr);

    cpBody* body_ = nullptr;
    std::vector<std::unique_ptr<PhysicsShape>> shapes_;
    Node* node_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    bool inSpace_ = false;
    // Taken out during a step: the rest of that step ignores it.
    bool suppressed_ = false;
    bool dynamic_;
    bool enabled_ = true;
    bool rotationEnabled_ = true;
    bool gravityEnabled_ = true;
    bool syncing_ = false;
    float mass_ = 1;
    float linearDamping_ = 0, angularDamping_ = 0;
    // exp(-damping * dt) for the last dt seen, so the sub-step loop does not call exp every time.
    double dampDt_ = -1, linearFactor_ = 1, angularFactor_ = 1;
    float minExtent_ = 0;
    uint32_t category_ = ALL_BITS, contactTest_ = 0, collision_ = ALL_BITS;
    int tag_ = 0;
    Vec2 lastSynced_;
    double lastSyncedAngle_ = 0;
};

} // namespace engine
