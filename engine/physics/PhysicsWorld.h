// The physics world of a scene: a Chipmunk space stepped in fixed sub-steps, with contact masks and
// contact listeners.
#pragma once

#include "engine/base/Types.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"

#include <exception>
#include <memory>
#include <vector>

struct cpSpace;

namespace engine {

class Renderer;

/// Steps bodies in fixed sub-steps of 1/120 s by default, carrying the remainder of a frame to the
/// next. A sub-step is split further while any body would move more than half its smallest extent
/// in it, so fast bodies meet thin edges instead of passing through them. Bodies taken out during a
/// step (a listener removing a node) leave right after it, and their further contacts in that step
/// are not reported.
class PhysicsWorld {
  public:
    /// The most a fixed sub-step is split to stop tunnelling: with 1/120 s steps a circle of radius r
    /// is safe up to 120 * 64 * r / 2 units per second (76800 for r = 20).
    static constexpr int MAX_SPLIT = 64;

    /// An empty world with gravity (0, -980).
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Acceleration in units per second squared; (0, -980) by default.
    void setGravity(Vec2 g);
    Vec2 getGravity() const;
    /// Time scale: 2 runs the world twice as fast.
    void setSpeed(float speed) { speed_ = speed; }
    float getSpeed() const { return speed_; }
    /// The fixed sub-step rate, per second (default 120; 30 to 10000).
    void setSubstepRate(int perSecond);
    int getSubstepRate() const { return rate_; }
    /// When off, the scene does not step the world: call step() yourself.
    void setAutoStep(bool on) { autoStep_ = on; }
    bool isAutoStep() const { return autoStep_; }

    /// Adds frame time: runs every whole sub-step that fits, carrying the rest. At most a quarter
    /// second is simulated per call; a longer pause is dropped, not caught up.
    void update(double dt);
    /// Runs exactly one step of dt (split against tunnelling), then the deferred removals and the
    /// node updates.
    void step(double dt);
    /// Time not yet simulated, below one sub-step.
    double getPendingTime() const { return accumulator_; }

    /// Puts a body that has no node into the world (bodies on nodes come and go with their nodes).
    void addBody(const PhysicsBodyPtr& body);
    /// Takes a body out (deferred to the end of a running step).
    void removeBody(PhysicsBody* body);
    /// Takes every body out.
    void removeAllBodies();
    /// The bodies in the world, in the order they joined.
    const std::vector<PhysicsBodyPtr>& getAllBodies() const { return bodies_; }

    /// Contact listeners are called in the order they were added; a reported pair collides only
    /// when none of them answers false.
    void addContactListener(const EventListenerPhysicsContactPtr& listener);
    void removeContactListener(const EventListenerPhysicsContact* listener);
    void removeAllContactListeners() { listeners_.clear(); }

    /// True while a step runs (bodies added or removed now are handled after it).
    bool isLocked() const { return locked_; }

    /// Draws every shape's outline over the scene.
    void setDebugDrawEnabled(bool on) { debugDraw_ = on; }
    bool isDebugDrawEnabled() const { return debugDraw_; }
    void debugDraw(Renderer& renderer, const AffineTransform& worldToScreen) const;

    /// Engine-internal: the Chipmunk space.
    cpSpace* cp() const { return space_; }

  private:
    friend class PhysicsBody;
    friend struct PhysicsInternal;
    enum class Op { Add, Remove, Reindex, SetType };
    struct Pending {
        Op op;
        PhysicsBodyPtr body;
    };

    void join(PhysicsBody* body);
    void leave(PhysicsBody* body);
    void defer(Op op, PhysicsBody* body);
    void flushPending();
    void runStep(double dt);
    int splitFor(double dt) const;
    void syncNodes();
    bool isActive(const PhysicsBody* body) const { return body->world_ == this && !body->suppressed_; }

    cpSpace* space_ = nullptr;
    std::vector<PhysicsBodyPtr> bodies_;
    std::vector<Pending> pending_;
    std::vector<EventListenerPhysicsContactPtr> listeners_;
    std::exception_ptr callbackError_;
    double accumulator_ = 0;
    float speed_ = 1;
    int rate_ = 120;
    bool autoStep_ = true;
    bool locked_ = false;
    bool destroying_ = false;
    bool debugDraw_ = false;
};

} // namespace engine
