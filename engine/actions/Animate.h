// Plays a frame animation on a sprite.
#pragma once

#include "engine/core/Action.h"
#include "engine/render/Animation.h"

#include <vector>

namespace engine {

class Animate;
using AnimatePtr = std::shared_ptr<Animate>;

/// Shows the frames of an animation on the target sprite: frame k from k x delay seconds on, for
/// all the animation's loops. The frames, delay, loops and restore flag are taken when the action
/// is made. With the restore flag the sprite shows the frame it had before once the action ends or
/// is stopped.
class Animate : public ActionInterval {
  public:
    /// Plays animation (null: an empty action that ends at once, with a warning).
    static AnimatePtr create(const AnimationPtr& animation);
    const AnimationPtr& getAnimation() const { return animation_; }

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    void stop() override;
    std::shared_ptr<Action> clone() const override;

  private:
    void showAt(double seconds);

    AnimationPtr animation_;
    std::vector<SpriteFramePtr> frames_;
    double delay_ = 0;
    int loops_ = 1;
    bool restore_ = false;
    int shown_ = -1;
    bool stepping_ = false;
    std::weak_ptr<Node> sprite_;
    SpriteFramePtr original_;
};

} // namespace engine
