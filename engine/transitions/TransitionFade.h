// The old scene fades out to a colour, then the new one fades in from it.
#pragma once

#include "engine/transitions/TransitionScene.h"

namespace engine {

/// Fades out to a colour (black by default) over the first half, and in over the second.
class TransitionFade : public TransitionScene {
  public:
    static constexpr const char* CLASS_NAME = "TransitionFade";
    /// A fade through `color` into inScene; null (with a warning) without a scene.
    static std::shared_ptr<TransitionFade> create(float duration, const ScenePtr& inScene,
                                                  Color3B color = Color3B(0, 0, 0)) {
        return make<TransitionFade>(duration, inScene, color);
    }
    TransitionFade(float duration, ScenePtr inScene, Color3B color)
        : TransitionScene(duration, std::move(inScene)), color_(color) {}
    std::string className() const override { return CLASS_NAME; }
    /// The colour shown at the midpoint.
    Color3B getColor() const { return color_; }

  protected:
    void compose(Renderer& r, float p) override;

  private:
    Color3B color_;
};

} // namespace engine
