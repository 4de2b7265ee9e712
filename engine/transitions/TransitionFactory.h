// Builds any transition from its kind, for callers that choose the kind at run time.
#pragma once

#include "engine/transitions/TransitionScene.h"

#include <string>
#include <variant>
#include <vector>

namespace engine {

/// Every kind of transition.
enum class TransitionKind {
    CrossFade,
    Fade,
    FadeBL,
    FadeDown,
    FadeTR,
    FadeUp,
    FlipAngular,
    FlipX,
    FlipY,
    JumpZoom,
    MoveInB,
    MoveInL,
    MoveInR,
    MoveInT,
    PageTurn,
    RotoZoom,
    ShrinkGrow,
    SlideInB,
    SlideInL,
    SlideInR,
    SlideInT,
    SplitCols,
    SplitRows,
    TurnOffTiles,
    ZoomFlipAngular,
    ZoomFlipX,
    ZoomFlipY,
};

/// The optional third argument of a transition: a colour (fade), an orientation (flips) or the
/// backwards flag (page turn). Empty: the kind's default.
using TransitionParam = std::variant<std::monostate, Color3B, TransitionOrientation, bool>;

/// Makes transitions by kind.
class TransitionFactory {
  public:
    /// All kinds, in declaration order.
    static const std::vector<TransitionKind>& kinds();
    /// The class name a kind builds, e.g. "TransitionCrossFade".
    static std::string className(TransitionKind kind);
    /// Whether the kind takes a third argument, and of which type: Color3B, TransitionOrientation or
    /// bool; std::monostate when it takes none.
    static TransitionParam defaultParam(TransitionKind kind);
    /// A transition of `kind` into inScene. A parameter of the wrong type for the kind is reported
    /// and the kind's default used. Null (with a warning) without a scene.
    static TransitionPtr create(TransitionKind kind, float duration, const ScenePtr& inScene,
                                const TransitionParam& param = {});
};

} // namespace engine
