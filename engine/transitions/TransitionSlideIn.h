// The new scene slides in from a screen edge and pushes the old one out the other side.
#pragma once

#include "engine/transitions/TransitionScene.h"

namespace engine {

/// The new scene slides in from an edge, easing out, pushing the old scene out of the opposite edge.
class TransitionSlideIn : public TransitionScene {
  public:
    TransitionSlideIn(float duration, ScenePtr inScene, TransitionEdge from)
        : TransitionScene(duration, std::move(inScene)), from_(from) {}
    /// The edge the new scene comes in from.
    TransitionEdge getEdge() const { return from_; }

  protected:
    void compose(Renderer& r, float p) override;

  private:
    TransitionEdge from_;
};

/// Slides in from the bottom, pushing the old scene out of the top.
class TransitionSlideInB : public TransitionSlideIn {
  public:
    static constexpr const char* CLASS_NAME = "TransitionSlideInB";
    /// Null (with a warning) without a scene.
    static std::shared_ptr<TransitionSlideInB> create(float duration, const ScenePtr& inScene) {
        return make<TransitionSlideInB>(duration, inScene);
    }
    TransitionSlideInB(float duration, ScenePtr inScene)
        : TransitionSlideIn(duration, std::move(inScene), TransitionEdge::Bottom) {}
    std::string className() const override { return CLASS_NAME; }
};

/// Slides in from the left, pushing the old scene out to the right.
class TransitionSlideInL : public TransitionSlideIn {
  public:
    static constexpr const char* CLASS_NAME = "TransitionSlideInL";
    /// Null (with a warning) without a scene.
    static std::shared_ptr<TransitionSlideInL> create(float duration, const ScenePtr& inScene) {
        return make<TransitionSlideInL>(duration, inScene);
    }
    TransitionSlideInL(float duration, ScenePtr inScene)
        : TransitionSlideIn(duration, std::move(inScene), TransitionEdge::Left) {}
    std::string className() const override { return CLASS_NAME; }
};

/// Slides in from the right, pushing the old scene out to the left.
class TransitionSlideInR : public TransitionSlideIn {
  public:
    static constexpr const char* CLASS_NAME = "TransitionSlideInR";
    /// Null (with a warning) without a scene.
    static std::shared_ptr<TransitionSlideInR> create(float duration, const ScenePtr& inScene) {
        return make<TransitionSlideInR>(duration, inScene);
    }
    TransitionSlideInR(float duration, ScenePtr inScene)
        : TransitionSlideIn(duration, std::move(inScene), TransitionEdge::Right) {}
    std::string className() const override { return CLASS_NAME; }
};

/// Slides in from the top, pushing the old scene out of the bottom.
class TransitionSlideInT : public TransitionSlideIn {
  public:
    static constexpr const char* CLASS_NAME = "TransitionSlideInT";
    /// Null (with a warning) without a scene.
    static std::shared_ptr<TransitionSlideInT> create(float duration, const ScenePtr& inScene) {
        return make<TransitionSlideInT>(duration, inScene);
    }
    TransitionSlideInT(float duration, ScenePtr inScene)
        : TransitionSlideIn(duration, std::move(inScene), TransitionEdge::Top) {}
    std::string className() const override { return CLASS_NAME; }
};

} // namespace engine
