// Puts a node at a position at once, as a step of a sequence.
#pragma once

#include "engine/base/Types.h"
#include "engine/core/Action.h"

namespace engine {

class Place;
using PlacePtr = std::shared_ptr<Place>;

/// Sets the target's position.
class Place : public ActionInstant {
  public:
    /// Puts the target at position.
    static PlacePtr create(Vec2 position);
    void execute() override;
    std::shared_ptr<Action> clone() const override { return create(position_); }

  private:
    Vec2 position_;
};

} // namespace engine
