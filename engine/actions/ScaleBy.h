// Multiplies a node's scale by a factor over time, uniformly or per axis.
#pragma once

#include "engine/actions/ScaleTo.h"

namespace engine {

class ScaleBy;
using ScaleByPtr = std::shared_ptr<ScaleBy>;

/// Scales the target to its starting scale times a factor.
class ScaleBy : public ScaleTo {
  public:
    /// Multiplies both axes by factor over duration seconds.
    static ScaleByPtr create(float duration, float factor);
    /// Multiplies the axes by fx and fy over duration seconds.
    static ScaleByPtr create(float duration, float fx, float fy);

    void startWithTarget(Node* target) override;
    std::shared_ptr<Action> clone() const override;

  private:
    float byX_ = 1, byY_ = 1;
};

} // namespace engine
