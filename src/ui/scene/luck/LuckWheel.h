// How the lucky wheel looks while it turns: the wheel moves in whole segments, and this shows those
// steps as a steady turn and a stop as one more turn that slows down onto the segment reached.
#pragma once

#include "engine/scene/Node.h"
#include "engine/widgets/ImageView.h"

#include <functional>
#include <memory>

/// Puts a turning node between the wheel and its parent. The wheel's own rotation stays the segment
/// rotation the draw reads; the turning node adds the motion in between, and is back at 0 whenever
/// the wheel is at rest, so what is under the pointer is always the segment the draw decided.
class LuckWheel {
  public:
    /// Degrees a second of a running spin (one 30-degree step every 0.1 s).
    static constexpr double SPIN_SPEED = 300;
    /// Extra degrees shown after a stop: a whole turn, so the wheel lands where it stopped.
    static constexpr double COAST = 360;

    /// Moves the wheel onto a new turning node at its place in its parent.
    explicit LuckWheel(const engine::widgets::ImageViewPtr& wheel);
    /// Stops the per-frame motion of the turning node.
    ~LuckWheel();
    LuckWheel(const LuckWheel&) = delete;
    LuckWheel& operator=(const LuckWheel&) = delete;

    /// The wheel just jumped one step ahead: show the step as a steady turn.
    void stepped(double degrees);
    /// The spin stopped: coast one more turn, slowing down, and land on the wheel's rotation.
    void land();
    /// True while the coast after a stop runs.
    bool isLanding() const { return landing_; }
    /// The angle shown on top of the wheel's own rotation.
    double offset() const { return offset_; }
    /// Called once each time a coast has landed.
    std::function<void()> onLanded;

    /// The node that turns the wheel by offset().
    engine::NodePtr turner;

  private:
    void update(float dt);

    double offset_ = 0;
    bool landing_ = false;
    double landFrom_ = 0, landTime_ = 0, landDuration_ = 0;
};
