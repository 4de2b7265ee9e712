// The old scene zooms out and jumps away; the new one jumps in and zooms up.
#pragma once

#include "engine/transitions/TransitionScene.h"

namespace engine {

/// First quarter: the old scene shrinks to half size; second: it jumps off to the left; third: the
/// new scene, at half size, jumps in from the right; last: it grows to full size.
class TransitionJumpZoom : public TransitionScene {
  public:
    static constexpr const char* CLASS_NAME = "TransitionJumpZoom";
    /// Null (with a warning) without a scene.
    static std::shared_ptr<TransitionJumpZoom> create(float duration, const ScenePtr& inScene) {
        return make<TransitionJumpZoom>(duration, inScene);
    }
    TransitionJumpZoom(float duration, ScenePtr inScene) : TransitionScene(duration, std::move(inScene)) {}
    std::string className() const override { return CLASS_NAME; }

  protected:
    void compose(Renderer& r, float p) override;
};

} // namespace engine
