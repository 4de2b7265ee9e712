// Removes a node from its parent, as the last step of a sequence.
#pragma once

#include "engine/core/Action.h"

namespace engine {

class RemoveSelf;
using RemoveSelfPtr = std::shared_ptr<RemoveSelf>;

/// Removes the target from its parent; with cleanup (the default) its actions, this one's sequence
/// among them, and its timers stop.
class RemoveSelf : public ActionInstant {
  public:
    /// Removes the target, cleaning it up or not.
    static RemoveSelfPtr create(bool cleanup = true);
    void execute() override;
    std::shared_ptr<Action> clone() const override { return create(cleanup_); }

  private:
    bool cleanup_ = true;
};

} // namespace engine
