// Turns a node by an angle over time.
#pragma once

#include "engine/core/Action.h"

namespace engine {

class RotateBy;
using RotateByPtr = std::shared_ptr<RotateBy>;

/// Turns the target by an angle (degrees, clockwise; negative turns anticlockwise).
class RotateBy : public ActionInterval {
  public:
    /// Turns by degrees over duration seconds.
    static RotateByPtr create(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

  private:
    float start_ = 0;
    float delta_ = 0;
};

} // namespace engine
