// Makes a node visible, as a step of a sequence.
#pragma once

#include "engine/core/Action.h"

namespace engine {

class Show;
using ShowPtr = std::shared_ptr<Show>;

/// Makes the target visible.
class Show : public ActionInstant {
  public:
    static ShowPtr create() { return std::make_shared<Show>(); }
    void execute() override;
    std::shared_ptr<Action> clone() const override { return create(); }
};

} // namespace engine
