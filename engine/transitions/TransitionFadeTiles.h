// The old scene breaks into tiles that shrink away in a wave, uncovering the new scene below.
#pragma once

#include "engine/transitions/TransitionScene.h"

namespace engine {

/// Tiles of the old scene shrink to nothing one after another, in a wave across the screen.
class TransitionFadeTiles : public TransitionScene {
  public:
    /// The way the wave of vanishing tiles travels.
    enum class Wave { TowardTopRight, TowardBottomLeft, Upward, Downward };
    /// Columns of the tile grid; rows follow from the screen's shape so tiles are square.
    static constexpr int COLUMNS = 12;

    TransitionFadeTiles(float duration, ScenePtr inScene, Wave wave)
        : TransitionScene(duration, std::move(inScene)), wave_(wave) {}

  protected:
    void compose(Renderer& r, float p) override;

  private:
    Wave wave_;
};

/// Tiles fade out toward the bottom-left corner.
class TransitionFadeBL : public TransitionFadeTiles {
  public:
    static constexpr const char* CLASS_NAME = "TransitionFadeBL";
    /// Null (with a warning) without a scene.
    static std::shared_ptr<TransitionFadeBL> create(float duration, const ScenePtr& inScene) {
        return make<TransitionFadeBL>(duration, inScene);
    }
    TransitionFadeBL(float duration, ScenePtr inScene)
        : TransitionFadeTiles(duration, std::move(inScene), Wave::TowardBottomLeft) {}
    std::string className() const override { return CLASS_NAME; }
};

/// Tiles fade out toward the top-right corner.
class TransitionFadeTR : public TransitionFadeTiles {
  public:
    static constexpr const char* CLASS_NAME = "TransitionFadeTR";
    /// Null (with a warning) without a scene.
    static std::shared_ptr<TransitionFadeTR> create(float duration, const ScenePtr& inScene) {
        return make<TransitionFadeTR>(duration, inScene);
    }
    TransitionFadeTR(float duration, ScenePtr inScene)
        : TransitionFadeTiles(duration, std::move(inScene), Wave::TowardTopRight) {}
    std::string className() const override { return CLASS_NAME; }
};

/// Rows of tiles flatten away from the bottom upward.
class TransitionFadeUp : public TransitionFadeTiles {
  public:
    static constexpr const char* CLASS_NAME = "TransitionFadeUp";
    /// Null (with a warning) without a scene.
    static std::shared_ptr<TransitionFadeUp> create(float duration, const ScenePtr& inScene) {
        return make<TransitionFadeUp>(duration, inScene);
    }
    TransitionFadeUp(float duration, ScenePtr inScene)
        : TransitionFadeTiles(duration, std::move(inScene), Wave::Upward) {}
    std::string className() const override { return CLASS_NAME; }
};

/// Rows of tiles flatten away from the top downward.
class TransitionFadeDown : public TransitionFadeTiles {
  public:
    static constexpr const char* CLASS_NAME = "TransitionFadeDown";
    /// Null (with a warning) without a scene.
    static std::shared_ptr<TransitionFadeDown> create(float duration, const ScenePtr& inScene) {
        return make<TransitionFadeDown>(duration, inScene);
    }
    TransitionFadeDown(float duration, ScenePtr inScene)
        : TransitionFadeTiles(duration, std::move(inScene), Wave::Downward) {}
    std::string className() const override { return CLASS_NAME; }
};

} // namespace engine
