// A candy ball of the play field: an image of its type with a damped circular body.
#pragma once

#include "engine/base/Types.h"
#include "engine/widgets/ImageView.h"

#include <cstdint>
#include <memory>

class ballControl;
using ballControlPtr = std::shared_ptr<ballControl>;

/// A ball of type 1 to 16. Its body is sized once, from the image it was made with; a later change
/// of type changes the picture only.
class ballControl : public engine::widgets::ImageView {
  public:
    /// Category, contact-test and collision masks of every ball body.
    static constexpr uint32_t CATEGORY = 0x01, CONTACT_TEST = 0x07, COLLISION = 0x03;
    /// Per-second decay of a ball's speed.
    static constexpr float LINEAR_DAMPING = 0.2f;
    /// How long the swallow animation takes, in seconds.
    static constexpr float CLEAR_TIME = 0.5f;

    /// A ball of the type with its body, at rest.
    static ballControlPtr create(int type);
    /// The sprite frame that shows a ball type.
    static std::string frameName(int type);

    /// Swallowed by a whirlpool: leaves the physics world now, shrinks while moving to target (in
    /// the parent's space) and removes itself when the move ends.
    void clear(engine::Vec2 target);
    /// One type up, with the new type's picture.
    void upLevel();
    /// Takes the type and shows its picture; body, velocity and position stay.
    void updateBallType(int type);
    /// Sets the velocity to zero.
    void stop();
    /// Sets the body's velocity, in units per second.
    void setVelocity(engine::Vec2 v);
    /// The body's velocity (zero without a body).
    engine::Vec2 getVelocity() const;
    /// True once the swallow animation has started.
    bool isCleared() const { return cleared_; }

    /// The ball type, 1 to 16.
    int balltype = 1;

  private:
    bool cleared_ = false;
};
