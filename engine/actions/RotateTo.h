// Turns a node to an angle over time, the short way round.
#pragma once

#include "engine/core/Action.h"

namespace engine {

class RotateTo;
using RotateToPtr = std::shared_ptr<RotateTo>;

/// Turns the target to an angle (degrees, clockwise) by the shorter direction; it ends with its
/// rotation exactly at that angle.
class RotateTo : public ActionInterval {
  public:
    /// Turns to degrees over duration seconds.
    static RotateToPtr create(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

  private:
    float start_ = 0;
    float diff_ = 0;
    float end_ = 0;
};

} // namespace engine
