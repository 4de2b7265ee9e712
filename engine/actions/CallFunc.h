// Calls a function once, as a step of a sequence.
#pragma once

#include "engine/core/Action.h"

#include <functional>

namespace engine {

class CallFunc;
using CallFuncPtr = std::shared_ptr<CallFunc>;

/// Calls a function when it runs. The function may stop this action, the action it belongs to, or
/// remove the node.
class CallFunc : public ActionInstant {
  public:
    /// Calls fn once (an empty fn does nothing).
    static CallFuncPtr create(std::function<void()> fn);

    void execute() override;
    std::shared_ptr<Action> clone() const override { return create(fn_); }

  private:
    std::function<void()> fn_;
};

} // namespace engine
