// Waits: the pause between the steps of a sequence.
#pragma once

#include "engine/core/Action.h"

namespace engine {

class DelayTime;
using DelayTimePtr = std::shared_ptr<DelayTime>;

/// Does nothing for a duration.
class DelayTime : public ActionInterval {
  public:
    /// Waits for duration seconds.
    static DelayTimePtr create(float duration);

    void update(float) override {}
    std::shared_ptr<Action> clone() const override { return create(duration_); }
};

} // namespace engine
