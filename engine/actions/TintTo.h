// Changes a node's colour over time.
#pragma once

#include "engine/base/Types.h"
#include "engine/core/Action.h"

namespace engine {

class TintTo;
using TintToPtr = std::shared_ptr<TintTo>;

/// Changes the target's colour from its current one to another, channel by channel.
class TintTo : public ActionInterval {
  public:
    /// Tints to color over duration seconds.
    static TintToPtr create(float duration, Color3B color);
    /// Tints to (r, g, b) over duration seconds.
    static TintToPtr create(float duration, uint8_t r, uint8_t g, uint8_t b) {
        return create(duration, Color3B(r, g, b));
    }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

  private:
    Color3B start_;
    Color3B end_;
};

} // namespace engine
