// Changes a node's opacity over time: to a value, fully in, or fully out.
#pragma once

#include "engine/core/Action.h"

#include <cstdint>

namespace engine {

class FadeTo;
using FadeToPtr = std::shared_ptr<FadeTo>;

/// Changes the target's opacity (0 transparent, 255 opaque) from its current value to another.
class FadeTo : public ActionInterval {
  public:
    /// Fades to opacity over duration seconds.
    static FadeToPtr create(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

  protected:
    uint8_t start_ = 255;
    uint8_t end_ = 255;
};

/// Fades the target to full opacity.
class FadeIn : public FadeTo {
  public:
    /// Fades in over duration seconds.
    static std::shared_ptr<FadeIn> create(float duration);
    std::shared_ptr<Action> clone() const override { return create(duration_); }
};

/// Fades the target to full transparency.
class FadeOut : public FadeTo {
  public:
    /// Fades out over duration seconds.
    static std::shared_ptr<FadeOut> create(float duration);
    std::shared_ptr<Action> clone() const override { return create(duration_); }
};

} // namespace engine
