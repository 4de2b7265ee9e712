// Runs actions one after another, with no time lost between them.
#pragma once

#include "engine/actions/ActionGroup.h"

#include <concepts>
#include <vector>

namespace engine {

class Sequence;
using SequencePtr = std::shared_ptr<Sequence>;

/// Runs its actions in order. The time a step overran is handed to the next one, so a sequence
/// lasts exactly the sum of its durations; instant actions run in the same frame as the end of what
/// comes before them.
class Sequence : public ActionGroup {
  public:
    /// A sequence of the given actions (null entries are left out with a warning).
    static SequencePtr create(std::vector<FiniteTimeActionPtr> actions);
    /// A sequence of the arguments, in order.
    template <class... A>
    requires(std::convertible_to<A, FiniteTimeActionPtr>&&...) static SequencePtr create(A... actions) {
        return create(std::vector<FiniteTimeActionPtr>{FiniteTimeActionPtr(std::move(actions))...});
    }

    void startWithTarget(Node* target) override;
    void step(float dt) override;

  protected:
    void stopMembers() override;
    std::shared_ptr<ActionGroup> makeLike(std::vector<FiniteTimeActionPtr> actions) const override {
        return create(std::move(actions));
    }

  private:
    size_t current_ = 0;
};

} // namespace engine
