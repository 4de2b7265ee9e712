// Runs an action again and again until it is stopped.
#pragma once

#include "engine/core/Action.h"

namespace engine {

class RepeatForever;
using RepeatForeverPtr = std::shared_ptr<RepeatForever>;

/// Runs an action over and over, carrying the overrun of each run into the next so it never drifts.
/// An inner action that takes no time runs once a frame.
class RepeatForever : public Action {
  public:
    /// Repeats action until stopped (with no action it ends at once, with a warning).
    static RepeatForeverPtr create(const FiniteTimeActionPtr& action);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return !inner_; }
    void stop() override;
    std::shared_ptr<Action> clone() const override;

  private:
    FiniteTimeActionPtr inner_;
    bool running_ = false;
    uint64_t run_ = 0;
};

} // namespace engine
