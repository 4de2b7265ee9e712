// Moves a node by an offset over time.
#pragma once

#include "engine/base/Types.h"
#include "engine/core/Action.h"

namespace engine {

class MoveBy;
using MoveByPtr = std::shared_ptr<MoveBy>;

/// Moves the target by an offset over a duration. Moves made to the node meanwhile by anything else
/// (another MoveBy, physics, code) are kept and add up with it.
class MoveBy : public ActionInterval {
  public:
    /// Moves by delta over duration seconds.
    static MoveByPtr create(float duration, Vec2 delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

  private:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

} // namespace engine
