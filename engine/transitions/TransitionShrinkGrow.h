// The old scene shrinks away while the new one grows in front of it.
#pragma once

#include "engine/transitions/TransitionScene.h"

namespace engine {

/// The old scene shrinks toward a point left of the centre while the new one grows from a point
/// right of it, both easing out.
class TransitionShrinkGrow : public TransitionScene {
  public:
    static constexpr const char* CLASS_NAME = "TransitionShrinkGrow";
    /// Null (with a warning) without a scene.
    static std::shared_ptr<TransitionShrinkGrow> create(float duration, const ScenePtr& inScene) {
        return make<TransitionShrinkGrow>(duration, inScene);
    }
    TransitionShrinkGrow(float duration, ScenePtr inScene) : TransitionScene(duration, std::move(inScene)) {}
    std::string className() const override { return CLASS_NAME; }

  protected:
    void compose(Renderer& r, float p) override;
};

} // namespace engine
