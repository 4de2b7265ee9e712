// The new scene moves in over the old one from a screen edge.
#pragma once

#include "engine/transitions/TransitionScene.h"

namespace engine {

/// The new scene moves in from an edge, easing out, and covers the old scene, which stays still.
class TransitionMoveIn : public TransitionScene {
  public:
    TransitionMoveIn(float duration, ScenePtr inScene, TransitionEdge from)
        : TransitionScene(duration, std::move(inScene)), from_(from) {}
    /// The edge the new scene comes in from.
    TransitionEdge getEdge() const { return from_; }

  protected:
    void compose(Renderer& r, float p) override;

  private:
    TransitionEdge from_;
};

/// Moves in from the bottom.
class TransitionMoveInB : public TransitionMoveIn {
  public:
    static constexpr const char* CLASS_NAME = "TransitionMoveInB";
    /// Null (with a warning) without a scene.
    static std::shared_ptr<TransitionMoveInB> create(float duration, const ScenePtr& inScene) {
        return make<TransitionMoveInB>(duration, inScene);
    }
    TransitionMoveInB(float duration, ScenePtr inScene)
        : TransitionMoveIn(duration, std::move(inScene), TransitionEdge::Bottom) {}
    std::string className() const override { return CLASS_NAME; }
};

/// Moves in from the left.
class TransitionMoveInL : public TransitionMoveIn {
  public:
    static constexpr const char* CLASS_NAME = "TransitionMoveInL";
    /// Null (with a warning) without a scene.
    static std::shared_ptr<TransitionMoveInL> create(float duration, const ScenePtr& inScene) {
        return make<TransitionMoveInL>(duration, inScene);
    }
    TransitionMoveInL(float duration, ScenePtr inScene)
        : TransitionMoveIn(duration, std::move(inScene), TransitionEdge::Left) {}
    std::string className() const override { return CLASS_NAME; }
};

/// Moves in from the right.
class TransitionMoveInR : public TransitionMoveIn {
  public:
    static constexpr const char* CLASS_NAME = "TransitionMoveInR";
    /// Null (with a warning) without a scene.
    static std::shared_ptr<TransitionMoveInR> create(float duration, const ScenePtr& inScene) {
        return make<TransitionMoveInR>(duration, inScene);
    }
    TransitionMoveInR(float duration, ScenePtr inScene)
        : TransitionMoveIn(duration, std::move(inScene), TransitionEdge::Right) {}
    std::string className() const override { return CLASS_NAME; }
};

/// Moves in from the top.
class TransitionMoveInT : public TransitionMoveIn {
  public:
    static constexpr const char* CLASS_NAME = "TransitionMoveInT";
    /// Null (with a warning) without a scene.
    static std::shared_ptr<TransitionMoveInT> create(float duration, const ScenePtr& inScene) {
        return make<TransitionMoveInT>(duration, inScene);
    }
    TransitionMoveInT(float duration, ScenePtr inScene)
        : TransitionMoveIn(duration, std::move(inScene), TransitionEdge::Top) {}
    std::string className() const override { return CLASS_NAME; }
};

} // namespace engine
