// One half of a cannon at the foot of the play field: it swings by itself and shows a muzzle flash.
#pragma once

#include "engine/scene/Sprite.h"
#include "engine/widgets/ImageView.h"

#include <memory>

class cannonControl;
using cannonControlPtr = std::shared_ptr<cannonControl>;

/// The lower half (drawn below the balls, used for firing) or the upper half (drawn above them) of
/// cannon 1 to 4. Both halves of a cannon swing in step because they start together.
class cannonControl : public engine::widgets::ImageView {
  public:
    /// Full swing in degrees: 15 to each side of upright, reached exactly in steps of 1.
    static constexpr int SWING_RANGE = 30;
    /// Swing directions.
    static constexpr int DIRECTION_LEFT = 1, DIRECTION_RIGHT = 2;
    /// Seconds between two swing steps.
    static constexpr float SWING_STEP = 0.1f;

    /// The half of cannon `index` (1 to 4): the lower one when lower is true.
    cannonControl(int index, bool lower);
    /// Makes a half with its image.
    static cannonControlPtr create(int index, bool lower);

    /// Starts the swing timer; it runs for the cannon's whole life, pause or not.
    void swing();
    /// Plays the muzzle flash once, replacing one that still runs.
    void frie();

    /// The cannon's number, 1 to 4, left to right.
    int index;
    /// The current swing direction.
    int direction = DIRECTION_LEFT;
    /// The running muzzle flash, if any.
    engine::SpritePtr effect;

  private:
    /// One swing step: wait index x 4 steps first, then one degree towards the turning point.
    void swingStep();
    int startCounter_ = 0;
};
