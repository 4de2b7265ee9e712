// The new scene comes in from a screen edge: moving in over the old one (MoveIn) or sliding in and
// pushing it out of the opposite edge (SlideIn).
#pragma once

#include "engine/transitions/TransitionScene.h"

namespace engine {

/// What happens to the old scene while the new one comes in from an edge.
enum class OldSceneOnEdge { Stays, PushedOut };

/// The new scene comes in from an edge, easing out; the old one stays still under it or is pushed
/// out one screen ahead of it.
class TransitionFromEdge : public TransitionScene {
  public:
    TransitionFromEdge(float duration, ScenePtr inScene, TransitionEdge from, OldSceneOnEdge old)
        : TransitionScene(duration, std::move(inScene)), from_(from), old_(old) {}
    /// Whether the old scene is pushed out.
    bool pushesOldScene() const { return old_ == OldSceneOnEdge::PushedOut; }

  protected:
    void compose(Renderer& r, float p) override;

  private:
    TransitionEdge from_;
    OldSceneOnEdge old_;
};

/// The class name of each kind: "TransitionMoveIn" or "TransitionSlideIn" and the edge's letter.
constexpr const char* fromEdgeClassName(TransitionEdge edge, OldSceneOnEdge old) {
    constexpr const char* names[2][4] = {
        {"TransitionMoveInL", "TransitionMoveInR", "TransitionMoveInT", "TransitionMoveInB"},
        {"TransitionSlideInL", "TransitionSlideInR", "TransitionSlideInT", "TransitionSlideInB"},
    };
    return names[old == OldSceneOnEdge::PushedOut][int(edge)];
}

/// One edge and one way of treating the old scene.
template <TransitionEdge EDGE, OldSceneOnEdge OLD> class TransitionFromEdgeKind : public TransitionFromEdge {
  public:
    static constexpr const char* CLASS_NAME = fromEdgeClassName(EDGE, OLD);
    /// Null (with a warning) without a scene.
    static std::shared_ptr<TransitionFromEdgeKind> create(float duration, const ScenePtr& inScene) {
        return make<TransitionFromEdgeKind>(duration, inScene);
    }
    TransitionFromEdgeKind(float duration, ScenePtr inScene)
        : TransitionFromEdge(duration, std::move(inScene), EDGE, OLD) {}
    std::string className() const override { return CLASS_NAME; }
};

/// Moves in over the old scene from the bottom, the left, the right or the top.
using TransitionMoveInB = TransitionFromEdgeKind<TransitionEdge::Bottom, OldSceneOnEdge::Stays>;
using TransitionMoveInL = TransitionFromEdgeKind<TransitionEdge::Left, OldSceneOnEdge::Stays>;
using TransitionMoveInR = TransitionFromEdgeKind<TransitionEdge::Right, OldSceneOnEdge::Stays>;
using TransitionMoveInT = TransitionFromEdgeKind<TransitionEdge::Top, OldSceneOnEdge::Stays>;
/// Slides in from the bottom, the left, the right or the top, pushing the old scene out of the
/// opposite edge.
using TransitionSlideInB = TransitionFromEdgeKind<TransitionEdge::Bottom, OldSceneOnEdge::PushedOut>;
using TransitionSlideInL = TransitionFromEdgeKind<TransitionEdge::Left, OldSceneOnEdge::PushedOut>;
using TransitionSlideInR = TransitionFromEdgeKind<TransitionEdge::Right, OldSceneOnEdge::PushedOut>;
using TransitionSlideInT = TransitionFromEdgeKind<TransitionEdge::Top, OldSceneOnEdge::PushedOut>;

} // namespace engine
