// Runs actions at the same time.
#pragma once

#include "engine/actions/ActionGroup.h"

#include <concepts>
#include <vector>

namespace engine {

class Spawn;
using SpawnPtr = std::shared_ptr<Spawn>;

/// Runs its actions together; it lasts as long as the longest of them.
class Spawn : public ActionGroup {
  public:
    /// A group of the given actions (null entries are left out with a warning).
    static SpawnPtr create(std::vector<FiniteTimeActionPtr> actions);
    /// A group of the arguments.
    template <class... A>
    requires(std::convertible_to<A, FiniteTimeActionPtr>&&...) static SpawnPtr create(A... actions) {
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
    std::vector<bool> finished_;
};

} // namespace engine
