// Bodies: Chipmunk bodies whose place follows their node and whose masks the world interprets.
#include "engine/physics/PhysicsBody.h"

#include "engine/base/Log.h"
#include "engine/physics/Chipmunk.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Builds Chipmunk bodies and their shapes and keeps each body and its node in step. Node changes
// reach the body through placeFromNode, and motion comes back through syncNodeFromBody; both
// record the last agreed place, and syncing_ stops one direction from triggering the other. Mass,
// moment and filters are derived again from the stored fields whenever these or the shapes change.
// Changes that Chipmunk cannot take while the world is locked are handed to world_->defer, with
// the fields already updated.
bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The world rotation of a node, assuming its ancestors neither skew nor mirror it.
float worldRotation(const Node* n) {
    float r = 0;
    for (; n; n = n->getParent())
        r += n->getRotation();
    return r;
}

} // namespace

// Gravity, forces and the body's own exponential damping, written straight into the body (the
// integrator's hot path; the setters would re-check and wake the body every time).
void PhysicsInternal::velocityUpdate(cpBody* b, cpVect gravity, cpFloat, cpFloat dt) {
    // The space-wide damping argument goes unused, and a body without user data moves undamped.
    auto* pb = static_cast<PhysicsBody*>(b->userData);
    double lf = 1, af = 1;
    if (pb) {
        // The factors are worked out again only when dt changes or a damping setter has reset
        // dampDt_. With damping 2, one step of 0.5 scales the speed by exp(-1), about 0.37, and
        // two steps of 0.25 multiply to the same.
        if (dt != pb->dampDt_) {
            pb->dampDt_ = dt;
            pb->linearFactor_ = std::exp(-double(pb->linearDamping_) * dt);
            pb->angularFactor_ = std::exp(-double(pb->angularDamping_) * dt);
        }
        if (!pb->gravityEnabled_) gravity = cpvzero;
        lf = pb->linearFactor_;
        af = pb->angularFactor_;
    }
    // The force b->f is not cleared afterwards, so an applied force acts in each step until
    // resetForces.
    b->v = cpvmult(cpvadd(b->v, cpvmult(cpvadd(gravity, cpvmult(b->f, b->m_inv)), dt)), lf);
    b->w = (b->w + b->t * b->i_inv * dt) * af;
}

PhysicsBody::PhysicsBody(bool dynamic) : dynamic_(dynamic) {
    // A dynamic body starts with an infinite moment; addShape replaces it once there is a shape to
    // compute it from.
    body_ = dynamic ? cpBodyNew(mass_, INFINITY) : cpBodyNewStatic();
    cpBodySetUserData(body_, this);
    cpBodySetVelocityUpdateFunc(body_, &PhysicsInternal::velocityUpdate);
}

PhysicsBody::~PhysicsBody() {
    // The world holds a reference while the body is in it, so only a body outside every space
    // gets here (or one whose world is going away and has already taken it out).
    shapes_.clear();
    // The shapes are emptied by hand above because members are destroyed only after this
    // destructor's body, when cpBodyFree has already run, and Chipmunk shapes point to their body.
    cpBodySetUserData(body_, nullptr);
    cpBodyFree(body_);
}

PhysicsBodyPtr PhysicsBody::createCircle(float radius, const PhysicsMaterial& m, Vec2 offset) {
    PhysicsBodyPtr b(new PhysicsBody(true));
    b->addCircle(radius, m, offset);
    return b;
}

PhysicsBodyPtr PhysicsBody::createBox(Size size, const PhysicsMaterial& m, Vec2 offset) {
    PhysicsBodyPtr b(new PhysicsBody(true));
    b->addBox(size, m, offset);
    return b;
}

PhysicsBodyPtr PhysicsBody::createEdgeSegment(Vec2 a, Vec2 b, const PhysicsMaterial& m, float thickness) {
    PhysicsBodyPtr body(new PhysicsBody(false));
    body->addEdgeSegment(a, b, m, thickness);
    return body;
}

PhysicsBodyPtr PhysicsBody::createEdgeBox(Size size, const PhysicsMaterial& m, float thickness, Vec2 offset) {
    PhysicsBodyPtr body(new PhysicsBody(false));
    float hw = size.width / 2, hh = size.height / 2;
    // Corners run from the lower left through the lower right, and the modulo joins the last to
    // the first. Edges are centred on the outline: a box 100 wide with thickness 4 reaches from
    // -52 to 52.
    Vec2 p[4] = {offset + Vec2(-hw, -hh), offset + Vec2(hw, -hh), offset + Vec2(hw, hh),
                 offset + Vec2(-hw, hh)};
    for (int i = 0; i < 4; ++i)
        body->addEdgeSegment(p[i], p[(i + 1) % 4], m, thickness);
    return body;
}

PhysicsShape* PhysicsBody::addCircle(float radius, const PhysicsMaterial& m, Vec2 offset) {
    // Written as a negated comparison so that NaN, which fails every ordering test, is caught as
    // well.
    if (!(radius > 0) || !std::isfinite(radius) || !finite(offset)) {
        warn("physics: a circle needs a positive radius (got " + std::to_string(radius) + "); using 1");
        radius = 1;
        if (!finite(offset)) offset = Vec2();
    }
    std::unique_ptr<PhysicsShape> s(new PhysicsShape(this, PhysicsShapeType::Circle, m));
    s->radius_ = radius;
    s->offset_ = offset;
    s->shape_ = cpCircleShapeNew(body_, radius, toCp(offset));
    return addShape(std::move(s));
}

PhysicsShape* PhysicsBody::addBox(Size size, const PhysicsMaterial& m, Vec2 offset) {
    if (!(size.width > 0 && size.height > 0) || !std::isfinite(size.width) || !std::isfinite(size.height) ||
        !finite(offset)) {
        warn("physics: a box needs a positive size; using 1 x 1");
        size = Size(1, 1);
        if (!finite(offset)) offset = Vec2();
    }
    std::unique_ptr<PhysicsShape> s(new PhysicsShape(this, PhysicsShapeType::Box, m));
    s->size_ = size;
    s->offset_ = offset;
    // Half the shorter side, 10 for a 40 x 20 box. It does not round the corners: the Chipmunk
    // shape is made with radius 0.
    s->radius_ = std::min(size.width, size.height) / 2;
    cpBB bb = cpBBNew(offset.x - size.width / 2, offset.y - size.height / 2, offset.x + size.width / 2,
                      offset.y + size.height / 2);
    s->shape_ = cpBoxShapeNew2(body_, bb, 0);
    return addShape(std::move(s));
}

PhysicsShape* PhysicsBody::addEdgeSegment(Vec2 a, Vec2 b, const PhysicsMaterial& m, float thickness) {
    if (!finite(a) || !finite(b)) {
        warn("physics: an edge needs finite end points; using a point at the origin");
        a = b = Vec2();
    }
    if (!(thickness >= 0) || !std::isfinite(thickness)) thickness = 1;
    std::unique_ptr<PhysicsShape> s(new PhysicsShape(this, PhysicsShapeType::EdgeSegment, m));
    s->a_ = a;
    s->b_ = b;
    s->radius_ = thickness / 2;
    s->shape_ = cpSegmentShapeNew(body_, toCp(a), toCp(b), thickness / 2);
    return addShape(std::move(s));
}

PhysicsShape* PhysicsBody::addShape(std::unique_ptr<PhysicsShape> s) {
    // The pointer stays good when shapes_ grows, since the vector moves only the owning pointers
    // and not the shapes.
    cpShapeSetUserData(s->shape_, s.get());
    cpShapeSetElasticity(s->shape_, s->material_.restitution);
    cpShapeSetFriction(s->shape_, s->material_.friction);
    PhysicsShape* raw = s.get();
    shapes_.push_back(std::move(s));
    float e = raw->getMinExtent();
    // minExtent_ starts at 0, so the first shape must set it outright; a plain minimum would stay
    // at 0.
    minExtent_ = shapes_.size() == 1 ? e : std::min(minExtent_, e);
    updateFilters();
    updateMassAndMoment();
    if (inSpace_ && world_) {
        // Chipmunk does not allow shapes to be added while the space is stepping, so a locked
        // world queues the change.
        if (world_->isLocked())
            world_->defer(PhysicsWorld::Op::Add, this);
        else
            cpSpaceAddShape(world_->cp(), raw->shape_);
    }
    return raw;
}

// Chipmunk drops a pair unless each side's category meets the other's mask, so the mask joins both
// interests. With collision 1 and contact test 2 it becomes 3, and a body of category 2 still
// reaches the contact handler.
void PhysicsBody::updateFilters() {
    // Chipmunk's own filter only drops pairs that can neither collide nor be reported; the world's
    // contact handler decides the rest from the three masks.
    cpShapeFilter f = cpShapeFilterNew(CP_NO_GROUP, category_, collision_ | contactTest_);
    for (auto& s : shapes_)
        cpShapeSetFilter(s->shape_, f);
}

void PhysicsBody::updateMassAndMoment() {
    if (!dynamic_) return;
    cpBodySetMass(body_, mass_);
    double moment = 0;
    if (rotationEnabled_) {
        // The mass is split by number of shapes, not by area: mass 6 over three shapes gives 2
        // each. The lower bound of 1 avoids dividing by zero when there are none.
        double share = mass_ / double(std::max<size_t>(shapes_.size(), 1));
        for (auto& s : shapes_) {
            switch (s->type_) {
            case PhysicsShapeType::Circle:
                moment += cpMomentForCircle(share, 0, s->radius_, toCp(s->offset_));
                break;
            case PhysicsShapeType::Box:
                // cpMomentForBox measures about the box's own centre, so the parallel-axis term
                // moves it to the body's. A share of 2 at offset (3, 4) adds 2 * 25 = 50. The
                // circle and segment helpers take their positions directly.
                moment += cpMomentForBox(share, s->size_.width, s->size_.height) +
                          share * cpvlengthsq(toCp(s->offset_));
                break;
            case PhysicsShapeType::EdgeSegment:
                moment += cpMomentForSegment(share, toCp(s->a_), toCp(s->b_), s->radius_);
                break;
            }
        }
    }
    // Zero means that rotation is off or nothing contributed; infinity then keeps torques and
    // contacts from turning the body.
    cpBodySetMoment(body_, moment > 0 ? moment : INFINITY);
}

void PhysicsBody::setDynamic(bool dynamic) {
    if (dynamic == dynamic_) return;
    // Set before the lock check, so isDynamic and the velocity methods follow the new type even
    // while Chipmunk's change is queued.
    dynamic_ = dynamic;
    if (world_ && world_->isLocked()) {
        world_->defer(PhysicsWorld::Op::SetType, this);
        return;
    }
    // Switching to dynamic resets Chipmunk's mass and moment, so they must be set after this call.
    cpBodySetType(body_, dynamic ? CP_BODY_TYPE_DYNAMIC : CP_BODY_TYPE_STATIC);
    updateMassAndMoment();
}

void PhysicsBody::setMass(float mass) {
    if (!(mass > 0) || !std::isfinite(mass)) {
        warn("physics: mass must be positive and finite (got " + std::to_string(mass) + "); kept " +
             std::to_string(mass_));
        return;
    }
    mass_ = mass;
    // mass_ is already stored; the queued operation is the one setDynamic and setRotationEnable
    // use too.
    if (world_ && world_->isLocked())
        world_->defer(PhysicsWorld::Op::SetType, this);
    else
        updateMassAndMoment();
}

void PhysicsBody::setRotationEnable(bool enable) {
    rotationEnabled_ = enable;
    // An infinite moment only blocks changes of spin, so the spin the body already has must be
    // stopped here.
    if (!enable && dynamic_) cpBodySetAngularVelocity(body_, 0);
    if (world_ && world_->isLocked())
        world_->defer(PhysicsWorld::Op::SetType, this);
    else
        updateMassAndMoment();
}

void PhysicsBody::setVelocity(Vec2 v) {
    if (!finite(v)) {
        warn("physics: ignored a velocity that is not finite");
        return;
    }
    if (dynamic_) cpBodySetVelocity(body_, toCp(v));
}

Vec2 PhysicsBody::getVelocity() const {
    return dynamic_ ? fromCp(cpBodyGetVelocity(body_)) : Vec2();
}

void PhysicsBody::setAngularVelocity(float d) {
    if (!std::isfinite(d)) return;
    if (dynamic_ && rotationEnabled_) cpBodySetAngularVelocity(body_, toRadiansCCW(d));
}

float PhysicsBody::getAngularVelocity() const {
    return dynamic_ ? toDegreesCW(cpBodyGetAngularVelocity(body_)) : 0;
}

void PhysicsBody::setLinearDamping(float d) {
    if (!(d >= 0) || !std::isfinite(d)) {
        warn("physics: damping must be zero or more (got " + std::to_string(d) + ")");
        return;
    }
    linearDamping_ = d;
    // A step is never negative, so -1 makes the next velocityUpdate recompute both factors.
    dampDt_ = -1;
}

void PhysicsBody::setAngularDamping(float d) {
    if (!(d >= 0) || !std::isfinite(d)) {
        warn("physics: damping must be zero or more (got " + std::to_string(d) + ")");
        return;
    }
    angularDamping_ = d;
    dampDt_ = -1;
}

// Applied at the body's own position, so it adds no spin: impulse (10, 0) on mass 2 adds 5 to the
// x velocity.
void PhysicsBody::applyImpulse(Vec2 impulse) {
    if (dynamic_ && finite(impulse))
        cpBodyApplyImpulseAtWorldPoint(body_, toCp(impulse), cpBodyGetPosition(body_));
}

void PhysicsBody::applyForce(Vec2 force) {
    if (dynamic_ && finite(force)) cpBodyApplyForceAtWorldPoint(body_, toCp(force), cpBodyGetPosition(body_));
}

void PhysicsBody::resetForces() {
    if (!dynamic_) return;
    cpBodySetForce(body_, cpvzero);
    cpBodySetTorque(body_, 0);
}

Vec2 PhysicsBody::getPosition() const {
    return fromCp(cpBodyGetPosition(body_));
}
float PhysicsBody::getRotation() const {
    return toDegreesCW(cpBodyGetAngle(body_));
}

void PhysicsBody::setCategoryBitmask(uint32_t bits) {
    category_ = bits;
    updateFilters();
}
void PhysicsBody::setContactTestBitmask(uint32_t bits) {
    contactTest_ = bits;
    updateFilters();
}
void PhysicsBody::setCollisionBitmask(uint32_t bits) {
    collision_ = bits;
    updateFilters();
}

void PhysicsBody::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    // Must come before onNodeEnter, which turns away a disabled body.
    enabled_ = enabled;
    if (!enabled) {
        if (world_) world_->removeBody(this);
    } else if (node_ && node_->isRunning()) {
        onNodeEnter(*node_);
    }
}

// Only places the body; joining a world is left to onNodeEnter.
void PhysicsBody::onAttached(Node& node) {
    if (node_ && node_ != &node) {
        warn("physics: a body was attached to a second node; it now follows the new one");
        if (world_) world_->removeBody(this);
    }
    node_ = &node;
    placeFromNode();
}

void PhysicsBody::onDetached(Node& node) {
    if (&node != node_) return;
    // Forget the node first: it may be half destroyed, and listeners run by the removal must not
    // reach it.
    node_ = nullptr;
    if (world_) world_->removeBody(this);
}

void PhysicsBody::onNodeEnter(Node& node) {
    if (&node != node_ || !enabled_) return;
    auto* scene = dynamic_cast<PhysicsScene*>(node.getScene());
    if (!scene) return;
    // Placed before it is added, so that it does not enter the world at an outdated position.
    placeFromNode();
    scene->getPhysicsWorld()->addBody(shared_from_this());
}

void PhysicsBody::onNodeExit(Node& node) {
    if (&node != node_) return;
    if (world_) world_->removeBody(this);
}

void PhysicsBody::onNodeTransformChanged(Node& node) {
    // While syncNodeFromBody writes to the node, the resulting notice must not place the body
    // again.
    if (&node != node_ || syncing_) return;
    placeFromNode();
    // Chipmunk refreshes the shapes of dynamic bodies at each step but not those of static ones,
    // so a moved static body needs a reindex to collide at its new place.
    if (inSpace_ && !dynamic_ && world_) {
        if (world_->isLocked())
            world_->defer(PhysicsWorld::Op::Reindex, this);
        else
            cpSpaceReindexShapesForBody(world_->cp(), body_);
    }
}

void PhysicsBody::placeFromNode() {
    if (!node_) return;
    Node* parent = node_->getParent();
    Vec2 p = parent ? parent->getNodeToWorldTransform().apply(node_->getPosition()) : node_->getPosition();
    if (!finite(p)) return;
    double angle = toRadiansCCW(worldRotation(node_));
    cpBodySetPosition(body_, toCp(p));
    cpBodySetAngle(body_, angle);
    // Recording what was just set lets the next sync see no difference until the simulation moves
    // the body, so the node's values are not rewritten with rounding errors.
    lastSynced_ = p;
    lastSyncedAngle_ = angle;
}

void PhysicsBody::syncNodeFromBody(ParentCache* cache) {
    if (!node_ || !dynamic_) return;
    Vec2 p = getPosition();
    double angle = cpBodyGetAngle(body_);
    if (p == lastSynced_ && angle == lastSyncedAngle_) return;
    Node* parent = node_->getParent();
    ParentCache local;
    if (!cache) cache = &local;
    // The valid flag tells an empty cache from one filled for a node without a parent, as both
    // hold a null parent.
    if (cache->parent != parent || !cache->valid) {
        // Siblings share a parent: its transform is worked out once per sync.
        cache->parent = parent;
        cache->valid = true;
        cache->worldToParent = parent ? parent->getWorldToNodeTransform() : AffineTransform();
        cache->rotation = parent ? worldRotation(parent) : 0;
    }
    syncing_ = true;
    // Position and rotation are written separately, so a body that only slides leaves its node's
    // rotation untouched.
    if (p != lastSynced_) node_->setPosition(cache->worldToParent.apply(p));
    // The body's angle is in world terms, so the ancestors' rotation comes off: 45 degrees under a
    // parent at 15 gives the node 30.
    if (angle != lastSyncedAngle_) node_->setRotation(toDegreesCW(angle) - cache->rotation);
    syncing_ = false;
    lastSynced_ = p;
    lastSyncedAngle_ = angle;
}

} // namespace engine
