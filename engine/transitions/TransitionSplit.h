// The old scene splits into strips that slide apart; the new scene's strips slide together.
#pragma once

#include "engine/transitions/TransitionScene.h"

namespace engine {

/// First half: the old scene's three strips slide off the screen in alternating directions; second
/// half: the new scene's strips slide back in the same way.
class TransitionSplit : public TransitionScene {
  public:
    /// How many strips the scenes split into.
    static constexpr int PARTS = 3;

    TransitionSplit(float duration, ScenePtr inScene, bool columns)
        : TransitionScene(duration, std::move(inScene)), columns_(columns) {}

  protected:
    void compose(Renderer& r, float p) override;

  private:
    bool columns_;
};

/// Splits into columns that slide up and down.
class TransitionSplitCols : public TransitionSplit {
  public:
    static constexpr const char* CLASS_NAME = "TransitionSplitCols";
    /// Null (with a warning) without a scene.
    static std::shared_ptr<TransitionSplitCols> create(float duration, const ScenePtr& inScene) {
        return make<TransitionSplitCols>(duration, inScene);
    }
    TransitionSplitCols(float duration, ScenePtr inScene)
        : TransitionSplit(duration, std::move(inScene), true) {}
    std::string className() const override { return CLASS_NAME; }
};

/// Splits into rows that slide left and right.
class TransitionSplitRows : public TransitionSplit {
  public:
    static constexpr const char* CLASS_NAME = "TransitionSplitRows";
    /// Null (with a warning) without a scene.
    static std::shared_ptr<TransitionSplitRows> create(float duration, const ScenePtr& inScene) {
        return make<TransitionSplitRows>(duration, inScene);
    }
    TransitionSplitRows(float duration, ScenePtr inScene)
        : TransitionSplit(duration, std::move(inScene), false) {}
    std::string className() const override { return CLASS_NAME; }
};

} // namespace engine
