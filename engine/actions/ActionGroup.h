// What Sequence and Spawn share: their actions, the run counter that notices a stop or a restart
// from inside a step, and being driven by an ease, with the timing rule at the end of the action.
#pragma once

#include "engine/core/Action.h"

#include <cstdint>
#include <vector>

namespace engine {

/// An action made of other actions; subclasses decide in step() how their members share the time.
class ActionGroup : public ActionInterval {
  public:
    const std::vector<FiniteTimeActionPtr>& getActions() const { return actions_; }

    /// Driven by an ease: moves forward to that point (it never runs backwards). At the very end it
    /// steps a little past it, so that rounding in the conversions cannot leave a member unfinished.
    void update(float t) final;
    /// Stops the members that are still running; a step running now returns at once.
    void stop() final;
    std::shared_ptr<Action> clone() const final;

  protected:
    /// Keeps the actions, leaving out null ones with a warning that names the group's kind.
    void setActions(std::vector<FiniteTimeActionPtr> actions, const char* kind);
    /// Starts a new run and returns its number; a step of an older run sees it has gone stale.
    uint64_t beginRun() {
        running_ = true;
        return ++run_;
    }
    /// The number of the run going on (or last ended).
    uint64_t currentRun() const { return run_; }
    /// Whether a stop or a restart came in since the run began.
    bool stale(uint64_t run) const { return run != run_; }
    bool isRunning() const { return running_; }
    /// Stops the members still running (the group itself is already marked stopped).
    virtual void stopMembers() = 0;
    /// A group of the same kind over these actions.
    virtual std::shared_ptr<ActionGroup> makeLike(std::vector<FiniteTimeActionPtr> actions) const = 0;

    std::vector<FiniteTimeActionPtr> actions_;

  private:
    bool running_ = false;
    uint64_t run_ = 0;
};

} // namespace engine
