// Runs actions at the same time.
#pragma once

#include "engine/actions/Action.h"

#include <concepts>
#include <vector>

namespace engine {

class Spawn;
using SpawnPtr = std::shared_ptr<Spawn>;

/// Runs its actions together; it lasts as long as the longest of them.
class Spawn : public ActionInterval {
  public:
    /// A group of the given actions (null entries are left out with a warning).
    static SpawnPtr create(std::vector<FiniteTimeActionPtr> actions);
    /// A group of the arguments.
    template <class... A>
    requires(std::convertible_to<A, FiniteTimeActionPtr>&&...) static SpawnPtr create(A... actions) {
        return create(std::vector<FiniteTimeActionPtr>{FiniteTimeActionPtr(std::move(actions))...});
    }
    const std::vector<FiniteTimeActionPtr>& getActions() const { return actions_; }

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    /// Driven by an ease: moves forward to that point (it never runs backwards).
    void update(float t) override;
    void stop() override;
    std::shared_ptr<Action> clone() const override;

  private:
    std::vector<FiniteTimeActionPtr> actions_;
    std::vector<bool> finished_;
    bool running_ = false;
    uint64_t run_ = 0;
};

} // namespace engine
