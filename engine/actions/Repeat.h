// Runs an action a number of times in a row.
#pragma once

#include "engine/core/Action.h"

namespace engine {

class Repeat;
using RepeatPtr = std::shared_ptr<Repeat>;

/// Runs an action n times back to back, carrying the overrun of each run into the next, so n runs
/// of d seconds end exactly at n x d.
class Repeat : public ActionInterval {
  public:
    /// Repeats action times times (0 or less: ends at once without running it).
    static RepeatPtr create(const FiniteTimeActionPtr& action, int times);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    /// Driven by an ease: moves forward to that point (it never runs backwards).
    void update(float t) override;
    void stop() override;
    std::shared_ptr<Action> clone() const override;

  private:
    FiniteTimeActionPtr inner_;
    int times_ = 1;
    int count_ = 0;
    bool running_ = false;
    uint64_t run_ = 0;
};

} // namespace engine
