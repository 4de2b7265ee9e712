// The old scene spins away into the centre; the new one spins out of it.
#pragma once

#include "engine/transitions/TransitionScene.h"

namespace engine {

/// First half: the old scene turns twice while it shrinks to a point; second half: the new scene
/// grows from the point while it turns twice the other way.
class TransitionRotoZoom : public TransitionScene {
  public:
    static constexpr const char* CLASS_NAME = "TransitionRotoZoom";
    /// Null (with a warning) without a scene.
    static std::shared_ptr<TransitionRotoZoom> create(float duration, const ScenePtr& inScene) {
        return make<TransitionRotoZoom>(duration, inScene);
    }
    TransitionRotoZoom(float duration, ScenePtr inScene) : TransitionScene(duration, std::move(inScene)) {}
    std::string className() const override { return CLASS_NAME; }

  protected:
    void compose(Renderer& r, float p) override;
};

} // namespace engine
