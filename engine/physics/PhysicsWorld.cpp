// The world: one Chipmunk space, one catch-all collision handler that applies the contact masks,
// deferred changes during a step, and sub-stepping against tunnelling.
#include "engine/physics/PhysicsWorld.h"

#include "engine/base/CallbackGuard.h"
#include "engine/physics/Chipmunk.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// What the begin callback decided for a pair, kept on its arbiter for pre-solve and separate.
constexpr uintptr_t REPORTED = 1;
// A separate bit, so the stored value tells three cases apart: 0 is unreported, 1 is reported but
// refused, 3 is reported and agreed.
constexpr uintptr_t AGREED = 2;

// Both directions must match. Category 1 with mask 2 against category 2 with mask 1 gives 1 & 1
// and 2 & 2, so the pair collides; clearing either mask stops it.
bool collides(const PhysicsBody* a, const PhysicsBody* b) {
    return (a->getCategoryBitmask() & b->getCollisionBitmask()) &&
           (b->getCategoryBitmask() & a->getCollisionBitmask());
}
// Independent of collides(): a pair can be reported and still pass through each other, or collide
// without any listener hearing of it.
bool reports(const PhysicsBody* a, const PhysicsBody* b) {
    return (a->getCategoryBitmask() & b->getContactTestBitmask()) &&
           (b->getCategoryBitmask() & a->getContactTestBitmask());
}

PhysicsShape* shapeOf(cpShape* s) {
    return static_cast<PhysicsShape*>(cpShapeGetUserData(s));
}

} // namespace

// The collision handler: Chipmunk calls these with the world as user data.
cpBool PhysicsInternal::begin(cpArbiter* arb, cpSpace*, cpDataPointer data) {
    auto* w = static_cast<PhysicsWorld*>(data);
    CP_ARBITER_GET_SHAPES(arb, sa, sb);
    PhysicsShape* a = shapeOf(sa);
    PhysicsShape* b = shapeOf(sb);
    // Cleared before the early returns, so a pair that is turned away or not reported carries 0
    // and separate() stays silent about it.
    cpArbiterSetUserData(arb, nullptr);
    if (w->destroying_ || !a || !b) return cpFalse;
    PhysicsBody* ba = a->getBody();
    PhysicsBody* bb = b->getBody();
    if (!w->isActive(ba) || !w->isActive(bb)) return cpFalse;
    bool collide = collides(ba, bb);
    if (!reports(ba, bb)) return collide;

    bool agreed = true;
    if (!w->listeners_.empty()) {
        // Keep both bodies and nodes alive through the listeners, which may remove either.
        PhysicsBodyPtr keepA = ba->shared_from_this(), keepB = bb->shared_from_this();
        NodePtr nodeA = ba->getNode() ? ba->getNode()->weak_from_this().lock() : nullptr;
        NodePtr nodeB = bb->getNode() ? bb->getNode()->weak_from_this().lock() : nullptr;
        // Listeners read node positions: bring these two up to date first.
        ba->syncNodeFromBody();
        bb->syncNodeFromBody();
        PhysicsContact contact(a, b, arb);
        // A copy, because a listener may add or remove listeners while this loop runs.
        auto listeners = w->listeners_;
        for (auto& l : listeners) {
            if (!l->onContactBegin) continue;
            // A listener that throws counts as agreeing, since the initial true is left in place.
            bool answer = true;
            try {
                answer = l->onContactBegin(contact);
            } catch (...) {
                // Nothing may unwind through Chipmunk's C frames; rethrown after the step.
                if (!w->callbackError_) w->callbackError_ = std::current_exception();
            }
            agreed = agreed && answer;
            // Once a listener has taken either body out, the remaining listeners are skipped for
            // this pair, and the check after the loop refuses the collision.
            if (!w->isActive(ba) || !w->isActive(bb)) break;
        }
        if (!w->isActive(ba) || !w->isActive(bb)) agreed = false;
    }
    // REPORTED is stored even when the pair was refused or a body was removed, so the listeners
    // still hear the contact end.
    cpArbiterSetUserData(arb, reinterpret_cast<cpDataPointer>(REPORTED | (agreed ? AGREED : 0)));
    return collide && agreed;
}

// Chipmunk asks this on each step while the shapes touch, and cpFalse skips the pair for that step
// only. A body removed or a mask cleared in mid-contact therefore stops colliding without waiting
// for the shapes to part.
cpBool PhysicsInternal::preSolve(cpArbiter* arb, cpSpace*, cpDataPointer data) {
    auto* w = static_cast<PhysicsWorld*>(data);
    CP_ARBITER_GET_SHAPES(arb, sa, sb);
    PhysicsShape* a = shapeOf(sa);
    PhysicsShape* b = shapeOf(sb);
    if (!a || !b || !w->isActive(a->getBody()) || !w->isActive(b->getBody())) return cpFalse;
    auto flags = reinterpret_cast<uintptr_t>(cpArbiterGetUserData(arb));
    // A listener's refusal holds for the whole contact, whatever the masks say.
    if ((flags & REPORTED) && !(flags & AGREED)) return cpFalse;
    // Masks may have changed since the contact began.
    return collides(a->getBody(), b->getBody());
}

void PhysicsInternal::separate(cpArbiter* arb, cpSpace*, cpDataPointer data) {
    auto* w = static_cast<PhysicsWorld*>(data);
    auto flags = reinterpret_cast<uintptr_t>(cpArbiterGetUserData(arb));
    cpArbiterSetUserData(arb, nullptr);
    if (w->destroying_ || !(flags & REPORTED) || w->listeners_.empty()) return;
    CP_ARBITER_GET_SHAPES(arb, sa, sb);
    PhysicsShape* a = shapeOf(sa);
    PhysicsShape* b = shapeOf(sb);
    if (!a || !b) return;
    // Holding the bodies also holds the shapes they own, in case a listener drops the last other
    // reference.
    PhysicsBodyPtr keepA = a->getBody()->shared_from_this(), keepB = b->getBody()->shared_from_this();
    PhysicsContact contact(a, b, arb);
    auto listeners = w->listeners_;
    for (auto& l : listeners) {
        if (!l->onContactSeparate) continue;
        try {
            l->onContactSeparate(contact);
        } catch (...) {
            // Only the first exception is kept until update() or step() hands it on. One thrown
            // during a removal between steps waits for the next such call.
            if (!w->callbackError_) w->callbackError_ = std::current_exception();
        }
    }
}

Vec2 PhysicsContact::getNormal() const {
    return fromCp(cpArbiterGetNormal(arbiter_));
}
int PhysicsContact::getPointCount() const {
    return cpArbiterGetCount(arbiter_);
}
Vec2 PhysicsContact::getPoint(int i) const {
    // An index out of range, which is any index when there are no points, gives a zero vector.
    if (i < 0 || i >= cpArbiterGetCount(arbiter_)) return Vec2();
    return fromCp(cpvlerp(cpArbiterGetPointA(arbiter_, i), cpArbiterGetPointB(arbiter_, i), 0.5));
}

PhysicsWorld::PhysicsWorld() {
    space_ = newQuietSpace();
    cpSpaceSetUserData(space_, this);
    cpSpaceSetGravity(space_, cpv(0, -980));
    cpCollisionHandler* h = cpSpaceAddDefaultCollisionHandler(space_);
    h->beginFunc = &PhysicsInternal::begin;
    h->preSolveFunc = &PhysicsInternal::preSolve;
    h->separateFunc = &PhysicsInternal::separate;
    h->userData = this;
}

PhysicsWorld::~PhysicsWorld() {
    // Set before anything is removed: taking shapes out ends their contacts, and the resulting
    // separate() calls must not reach listeners.
    destroying_ = true;
    pending_.clear();
    for (auto& b : bodies_) {
        if (b->inSpace_) {
            for (auto& s : b->shapes_)
                if (cpSpaceContainsShape(space_, s->cp())) cpSpaceRemoveShape(space_, s->cp());
            cpSpaceRemoveBody(space_, b->body_);
            b->inSpace_ = false;
        }
        // Bodies may outlive the world through other references, so their pointer to it is cut
        // here.
        b->world_ = nullptr;
        b->suppressed_ = false;
    }
    bodies_.clear();
    cpSpaceFree(space_);
}

// A NaN or infinite component leaves the old gravity in place.
void PhysicsWorld::setGravity(Vec2 g) {
    if (std::isfinite(g.x) && std::isfinite(g.y)) cpSpaceSetGravity(space_, toCp(g));
}
Vec2 PhysicsWorld::getGravity() const {
    return fromCp(cpSpaceGetGravity(space_));
}

// Clamping turns 0 or a negative rate into 30, so update() never divides by zero.
void PhysicsWorld::setSubstepRate(int perSecond) {
    rate_ = std::clamp(perSecond, 30, 10000);
}

// A body belongs to one world at a time, so it is first taken out of another one. The list and
// world_ change at once, even during a step; only the entry into the Chipmunk space waits.
void PhysicsWorld::addBody(const PhysicsBodyPtr& body) {
    if (!body || destroying_) return;
    if (body->world_ == this) return;
    if (body->world_) body->world_->removeBody(body.get());
    body->world_ = this;
    body->enabled_ = true;
    bodies_.push_back(body);
    if (locked_)
        defer(Op::Add, body.get());
    else
        join(body.get());
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    if (!body || body->world_ != this) return;
    // The erase below may drop the last other reference while body is still in use.
    PhysicsBodyPtr keep = body->shared_from_this();
    body->world_ = nullptr;
    bodies_.erase(std::find(bodies_.begin(), bodies_.end(), keep));
    if (locked_) {
        // This outlasts a re-add in the same step: addBody() sets world_ again, but the body stays
        // inactive until flushPending() has taken it out.
        body->suppressed_ = true;
        // The world keeps it alive (and in the space) until the step ends.
        pending_.push_back({Op::Remove, keep});
    } else {
        leave(body);
        // Separate listeners run by the removal may have queued more changes.
        flushPending();
    }
}

void PhysicsWorld::removeAllBodies() {
    // removeBody() erases from bodies_ and may run listeners, so the loop walks a copy. Bodies a
    // listener has already removed fail its world_ check.
    auto copy = bodies_;
    for (auto& b : copy)
        removeBody(b.get());
}

// Can be repeated without effect. When a body is removed and added again in one step, the Remove
// entry already rejoins it and the later Add entry finds nothing to do.
void PhysicsWorld::join(PhysicsBody* b) {
    if (!b->inSpace_) {
        cpSpaceAddBody(space_, b->body_);
        b->inSpace_ = true;
    }
    for (auto& s : b->shapes_)
        if (!cpSpaceContainsShape(space_, s->cp())) cpSpaceAddShape(space_, s->cp());
}

void PhysicsWorld::leave(PhysicsBody* b) {
    if (!b->inSpace_) return;
    // Removing shapes ends their contacts: Chipmunk runs the separate callbacks with the space
    // locked, so whatever the listeners change then waits in the queue.
    bool wasLocked = locked_;
    locked_ = true;
    b->suppressed_ = true;
    for (auto& s : b->shapes_)
        if (cpSpaceContainsShape(space_, s->cp())) cpSpaceRemoveShape(space_, s->cp());
    if (cpSpaceContainsBody(space_, b->body_)) cpSpaceRemoveBody(space_, b->body_);
    b->inSpace_ = false;
    b->suppressed_ = false;
    locked_ = wasLocked;
}

void PhysicsWorld::defer(Op op, PhysicsBody* body) {
    pending_.push_back({op, body->shared_from_this()});
}

void PhysicsWorld::flushPending() {
    // Handlers run by these changes (separate callbacks) may queue more.
    for (size_t i = 0; i < pending_.size(); ++i) {
        // A copy, not a reference, because a callback run by leave() can grow pending_ and move
        // its elements.
        Pending p = pending_[i];
        PhysicsBody* b = p.body.get();
        switch (p.op) {
        case Op::Add:
            // Skipped if the body was removed again after being queued.
            if (b->world_ == this) join(b);
            break;
        case Op::Remove:
            // Out and (if it came back meanwhile) in again, so its contacts begin afresh.
            leave(b);
            // leave() returns early for a body added and removed within the same step, which never
            // reached the space, so the mark is cleared here too.
            b->suppressed_ = false;
            if (b->world_ == this) join(b);
            break;
        case Op::Reindex:
            if (b->inSpace_ && b->world_ == this) cpSpaceReindexShapesForBody(space_, b->body_);
            break;
        case Op::SetType: {
            bool wasIn = b->inSpace_ && b->world_ == this;
            bool isDyn = cpBodyGetType(b->body_) == CP_BODY_TYPE_DYNAMIC;
            // dynamic_ holds the wanted type and the Chipmunk body the current one, so two
            // switches within a step cancel out. A real change goes through leave() and join(),
            // which ends the body's contacts and lets them begin anew.
            if (isDyn != b->dynamic_) {
                if (wasIn) leave(b);
                cpBodySetType(b->body_, b->dynamic_ ? CP_BODY_TYPE_DYNAMIC : CP_BODY_TYPE_STATIC);
                // If a separate listener removed the body during leave(), it rejoins here, and the
                // Remove entry queued by that listener takes it out later in this loop.
                if (wasIn) join(b);
            }
            b->updateMassAndMoment();
            break;
        }
        }
    }
    pending_.clear();
}

// For example, speed 4200 with extent 20 gives a ratio of 210 squared. Over 1/120 s, moves is 210
// / 120 * 2 = 3.5, so the step is cut into 4 pieces of 8.75 units each, under the half extent of
// 10.
int PhysicsWorld::splitFor(double dt) const {
    // Fastest body relative to its size: how many pieces keep every move under half its extent.
    double worst = 0;
    for (auto& b : bodies_) {
        // An extent of 0 would divide by zero below.
        if (!b->dynamic_ || !b->inSpace_ || b->minExtent_ <= 0) continue;
        cpVect v = cpBodyGetVelocity(b->body_);
        double ratio = cpvlengthsq(v) / (double(b->minExtent_) * b->minExtent_);
        worst = std::max(worst, ratio);
    }
    double moves = std::sqrt(worst) * dt * 2; // per-step travel over half the extent
    if (!(moves > 1)) return 1;
    // The cap is applied while the value is still a double, as converting an infinite or huge one
    // to int is undefined.
    return int(std::min<double>(std::ceil(moves), MAX_SPLIT));
}

void PhysicsWorld::runStep(double dt) {
    // Chosen once from the speeds at the start; speed gained during the pieces counts only from
    // the next step.
    int split = splitFor(dt);
    double h = dt / split;
    for (int i = 0; i < split; ++i) {
        locked_ = true;
        cpSpaceStep(space_, h);
        locked_ = false;
        // Flushed after each piece, so a body removed in one piece is out of the space before the
        // next.
        flushPending();
    }
}

void PhysicsWorld::update(double dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    double h = 1.0 / rate_;
    // The cap comes after the time scale: a frame of 1 s at speed 1 adds 0.25 s, or 30 steps at
    // the default rate.
    accumulator_ += std::min(dt * speed_, 0.25);
    // The small addition keeps rounding from losing a step, so 1.9999999999 counts as 2. The max
    // below then stops the remainder from going slightly negative.
    int steps = int(accumulator_ / h + 1e-9);
    accumulator_ = std::max(0.0, accumulator_ - steps * h);
    for (int i = 0; i < steps; ++i)
        runStep(h);
    syncNodes();
    if (callbackError_) {
        auto e = callbackError_;
        // Cleared before reporting, so the same error is not raised again on the next call should
        // the report throw.
        callbackError_ = nullptr;
        reportCallbackError(e);
    }
}

// Bypasses the accumulator, the time scale and the sub-step rate: dt is used as given, and time
// left over by update() stays there.
void PhysicsWorld::step(double dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    runStep(dt);
    syncNodes();
    if (callbackError_) {
        auto e = callbackError_;
        callbackError_ = nullptr;
        reportCallbackError(e);
    }
}

void PhysicsWorld::syncNodes() {
    // Moving a node can run code that changes the body list: walk a copy.
    auto copy = bodies_;
    PhysicsBody::ParentCache cache;
    for (auto& b : copy)
        if (b->world_ == this) b->syncNodeFromBody(&cache);
}

// Null and repeated listeners are ignored, so none is called twice for one contact.
void PhysicsWorld::addContactListener(const EventListenerPhysicsContactPtr& l) {
    if (l && std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}

// A listener removed during a callback may still be called for that contact, because begin() and
// separate() loop over a copy.
void PhysicsWorld::removeContactListener(const EventListenerPhysicsContact* l) {
    std::erase_if(listeners_, [l](const EventListenerPhysicsContactPtr& p) { return p.get() == l; });
}

void PhysicsWorld::debugDraw(Renderer& r, const AffineTransform& toScreen) const {
    const Color4B dynamicColor(255, 64, 64, 220), staticColor(64, 255, 64, 220);
    auto line = [&](Vec2 a, Vec2 b, Color4B c) {
        Vec2 d = b - a;
        float len = d.length();
        if (len <= 0) return;
        // atan2 measures anticlockwise and rotationCW takes clockwise degrees, hence the minus: d
        // = (0, 5) gives 90, so deg is -90. The rectangle is 2 thick and first shifted by -1,
        // which centres it on the line.
        float deg = -std::atan2(d.y, d.x) * 180.f / 3.14159265f;
        AffineTransform t = toScreen * AffineTransform::translation(a.x, a.y) *
                            AffineTransform::rotationCW(deg) * AffineTransform::translation(0, -1);
        r.drawSolidRect(Size(len, 2), t, c, BlendMode::Alpha);
    };
    for (auto& b : bodies_) {
        Color4B c = b->dynamic_ ? dynamicColor : staticColor;
        for (auto& s : b->shapes_) {
            cpShape* cs = s->cp();
            switch (s->getType()) {
            case PhysicsShapeType::Circle: {
                Vec2 centre = fromCp(cpBodyLocalToWorld(b->body_, toCp(s->getOffset())));
                // Each of the 24 chords spans 15 degrees, and the last ends at the full turn,
                // closing the outline.
                const int n = 24;
                for (int i = 0; i < n; ++i) {
                    float t0 = 2 * 3.14159265f * i / n, t1 = 2 * 3.14159265f * (i + 1) / n;
                    line(centre + Vec2(std::cos(t0), std::sin(t0)) * s->getRadius(),
                         centre + Vec2(std::cos(t1), std::sin(t1)) * s->getRadius(), c);
                }
                // A spoke shows the rotation.
                line(centre,
                     fromCp(cpBodyLocalToWorld(b->body_, toCp(s->getOffset() + Vec2(s->getRadius(), 0)))), c);
                break;
            }
            case PhysicsShapeType::Box: {
                int n = cpPolyShapeGetCount(cs);
                // The modulo joins the last corner to the first: with 4 corners, i = 3 draws from
                // 3 to 0.
                for (int i = 0; i < n; ++i)
                    line(fromCp(cpBodyLocalToWorld(b->body_, cpPolyShapeGetVert(cs, i))),
                         fromCp(cpBodyLocalToWorld(b->body_, cpPolyShapeGetVert(cs, (i + 1) % n))), c);
                break;
            }
            case PhysicsShapeType::EdgeSegment:
                // Only the centre line is drawn, so the edge's own thickness does not show.
                line(fromCp(cpBodyLocalToWorld(b->body_, toCp(s->getPointA()))),
                     fromCp(cpBodyLocalToWorld(b->body_, toCp(s->getPointB()))), c);
                break;
            }
        }
    }
}

} // namespace engine
