// Makes a node invisible, as a step of a sequence.
#pragma once

#include "engine/core/Action.h"

namespace engine {

class Hide;
using HidePtr = std::shared_ptr<Hide>;

/// Makes the target invisible.
class Hide : public ActionInstant {
  public:
    static HidePtr create() { return std::make_shared<Hide>(); }
    void execute() override;
    std::shared_ptr<Action> clone() const override { return create(); }
};

} // namespace engine
