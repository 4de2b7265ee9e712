// The new scene fades in over the old one.
#pragma once

#include "engine/transitions/TransitionScene.h"

namespace engine {

/// The two scenes cross-fade.
class TransitionCrossFade : public TransitionScene {
  public:
    static constexpr const char* CLASS_NAME = "TransitionCrossFade";
    /// A cross-fade into inScene lasting duration seconds; null (with a warning) without a scene.
    static std::shared_ptr<TransitionCrossFade> create(float duration, const ScenePtr& inScene) {
        return make<TransitionCrossFade>(duration, inScene);
    }
    TransitionCrossFade(float duration, ScenePtr inScene) : TransitionScene(duration, std::move(inScene)) {}
    std::string className() const override { return CLASS_NAME; }

  protected:
    void compose(Renderer& r, float p) override;
};

} // namespace engine
