// Moves a node to a position over time.
#pragma once

#include "engine/base/Types.h"
#include "engine/core/Action.h"

namespace engine {

class MoveTo;
using MoveToPtr = std::shared_ptr<MoveTo>;

/// Moves the target in a straight line from where it is to a position; it ends exactly there.
class MoveTo : public ActionInterval {
  public:
    /// Moves to position over duration seconds.
    static MoveToPtr create(float duration, Vec2 position);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

  private:
    Vec2 start_;
    Vec2 end_;
};

} // namespace engine
