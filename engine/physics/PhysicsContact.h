// A contact between two shapes, as handed to contact listeners, and the listener itself.
#pragma once

#include "engine/base/Types.h"

#include <functional>
#include <memory>

struct cpArbiter;

namespace engine {

class PhysicsShape;

/// Two shapes that have just begun (or just ended) touching. Valid only during the callback.
class PhysicsContact {
  public:
    /// Made by the world for its listeners.
    PhysicsContact(PhysicsShape* a, PhysicsShape* b, cpArbiter* arbiter) : a_(a), b_(b), arbiter_(arbiter) {}
    /// The two shapes, in no particular order.
    PhysicsShape* getShapeA() const { return a_; }
    PhysicsShape* getShapeB() const { return b_; }
    /// The contact normal, from shape A towards shape B (zero when the shapes no longer touch).
    Vec2 getNormal() const;
    /// How many contact points there are (0 to 2).
    int getPointCount() const;
    /// A contact point in world space (halfway between the two surfaces).
    Vec2 getPoint(int i) const;

  private:
    PhysicsShape* a_;
    PhysicsShape* b_;
    cpArbiter* arbiter_;
};

/// Receives contact-begin and contact-separate reports of a physics world. A pair is reported when
/// each body's category shares a bit with the other's contact-test mask.
class EventListenerPhysicsContact {
  public:
    static std::shared_ptr<EventListenerPhysicsContact> create() {
        return std::make_shared<EventListenerPhysicsContact>();
    }
    /// Called when two shapes start touching; the answer says whether the pair may collide (it
    /// still collides only if the collision masks allow it). Unset: the pair may collide.
    std::function<bool(PhysicsContact&)> onContactBegin;
    /// Called when two reported shapes stop touching (also when one of them leaves the world).
    std::function<void(PhysicsContact&)> onContactSeparate;
};
using EventListenerPhysicsContactPtr = std::shared_ptr<EventListenerPhysicsContact>;

} // namespace engine
