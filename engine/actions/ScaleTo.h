// Scales a node to a size factor over time, uniformly or per axis.
#pragma once

#include "engine/core/Action.h"

namespace engine {

class ScaleTo;
using ScaleToPtr = std::shared_ptr<ScaleTo>;

/// Scales the target from its current scale to a given one; it ends exactly there.
class ScaleTo : public ActionInterval {
  public:
    /// Scales both axes to scale over duration seconds.
    static ScaleToPtr create(float duration, float scale);
    /// Scales the axes to sx and sy over duration seconds.
    static ScaleToPtr create(float duration, float sx, float sy);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

  protected:
    float startX_ = 1, startY_ = 1;
    float endX_ = 1, endY_ = 1;
};

} // namespace engine
