// The old scene is turned away like a page, from its bottom-right corner, uncovering the new one.
#pragma once

#include "engine/transitions/TransitionScene.h"

namespace engine {

/// A page turn. Forward: the old scene is the page, lifted at its bottom-right corner and folded
/// back until it is gone. Backwards: the new scene is the page, folded back down over the old one.
class TransitionPageTurn : public TransitionScene {
  public:
    static constexpr const char* CLASS_NAME = "TransitionPageTurn";
    /// Null (with a warning) without a scene.
    static std::shared_ptr<TransitionPageTurn> create(float duration, const ScenePtr& inScene,
                                                      bool backwards = false) {
        return make<TransitionPageTurn>(duration, inScene, backwards);
    }
    TransitionPageTurn(float duration, ScenePtr inScene, bool backwards)
        : TransitionScene(duration, std::move(inScene)), backwards_(backwards) {}
    std::string className() const override { return CLASS_NAME; }

  protected:
    void compose(Renderer& r, float p) override;

  private:
    bool backwards_;
};

} // namespace engine
