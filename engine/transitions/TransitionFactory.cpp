// The table of kinds: each one's class, default argument and constructor.
#include "engine/transitions/TransitionFactory.h"

#include "engine/base/Log.h"
#include "engine/transitions/TransitionCrossFade.h"
#include "engine/transitions/TransitionFade.h"
#include "engine/transitions/TransitionFadeTiles.h"
#include "engine/transitions/TransitionFlip.h"
#include "engine/transitions/TransitionFromEdge.h"
#include "engine/transitions/TransitionJumpZoom.h"
#include "engine/transitions/TransitionPageTurn.h"
#include "engine/transitions/TransitionRotoZoom.h"
#include "engine/transitions/TransitionShrinkGrow.h"
#include "engine/transitions/TransitionSplit.h"
#include "engine/transitions/TransitionTurnOffTiles.h"

namespace engine {

namespace {
using O = TransitionOrientation;

// One row per kind. The alternative held in `param` does double duty: it is the default argument
// and it also states which type `make` accepts. In a row built with `with<T, P>`, `param` must
// therefore hold a P, or the default itself would make std::get throw.
struct Entry {
    TransitionKind kind;
    const char* name;
    TransitionParam param;
    TransitionPtr (*make)(float, const ScenePtr&, const TransitionParam&);
};

// Adapts a two-argument create to the signature the table stores. The third argument is ignored,
// so whatever the variant holds is harmless here.
template <class T> TransitionPtr plain(float d, const ScenePtr& s, const TransitionParam&) {
    return T::create(d, s);
}
// Adapts a create that takes a third argument. std::get throws std::bad_variant_access unless `p`
// holds exactly a P, so the factory's create compares the alternatives before calling through the
// row.
template <class T, class P> TransitionPtr with(float d, const ScenePtr& s, const TransitionParam& p) {
    return T::create(d, s, std::get<P>(p));
}

// Built on the first call and never changed afterwards, so pointers to its rows stay valid for the
// rest of the run. Rows follow the order of the enum, because kinds() reports them in table order;
// a new kind needs its row in the matching place. An empty `{}` gives std::monostate, meaning the
// kind takes no argument.
const std::vector<Entry>& table() {
    static const std::vector<Entry> t = {
        {TransitionKind::CrossFade, TransitionCrossFade::CLASS_NAME, {}, plain<TransitionCrossFade>},
        {TransitionKind::Fade, TransitionFade::CLASS_NAME, Color3B(0, 0, 0), with<TransitionFade, Color3B>},
        {TransitionKind::FadeBL, TransitionFadeBL::CLASS_NAME, {}, plain<TransitionFadeBL>},
        {TransitionKind::FadeDown, TransitionFadeDown::CLASS_NAME, {}, plain<TransitionFadeDown>},
        {TransitionKind::FadeTR, TransitionFadeTR::CLASS_NAME, {}, plain<TransitionFadeTR>},
        {TransitionKind::FadeUp, TransitionFadeUp::CLASS_NAME, {}, plain<TransitionFadeUp>},
        {TransitionKind::FlipAngular, TransitionFlipAngular::CLASS_NAME, O::LeftOver,
         with<TransitionFlipAngular, O>},
        {TransitionKind::FlipX, TransitionFlipX::CLASS_NAME, O::LeftOver, with<TransitionFlipX, O>},
        {TransitionKind::FlipY, TransitionFlipY::CLASS_NAME, O::UpOver, with<TransitionFlipY, O>},
        {TransitionKind::JumpZoom, TransitionJumpZoom::CLASS_NAME, {}, plain<TransitionJumpZoom>},
        {TransitionKind::MoveInB, TransitionMoveInB::CLASS_NAME, {}, plain<TransitionMoveInB>},
        {TransitionKind::MoveInL, TransitionMoveInL::CLASS_NAME, {}, plain<TransitionMoveInL>},
        {TransitionKind::MoveInR, TransitionMoveInR::CLASS_NAME, {}, plain<TransitionMoveInR>},
        {TransitionKind::MoveInT, TransitionMoveInT::CLASS_NAME, {}, plain<TransitionMoveInT>},
        {TransitionKind::PageTurn, TransitionPageTurn::CLASS_NAME, false, with<TransitionPageTurn, bool>},
        {TransitionKind::RotoZoom, TransitionRotoZoom::CLASS_NAME, {}, plain<TransitionRotoZoom>},
        {TransitionKind::ShrinkGrow, TransitionShrinkGrow::CLASS_NAME, {}, plain<TransitionShrinkGrow>},
        {TransitionKind::SlideInB, TransitionSlideInB::CLASS_NAME, {}, plain<TransitionSlideInB>},
        {TransitionKind::SlideInL, TransitionSlideInL::CLASS_NAME, {}, plain<TransitionSlideInL>},
        {TransitionKind::SlideInR, TransitionSlideInR::CLASS_NAME, {}, plain<TransitionSlideInR>},
        {TransitionKind::SlideInT, TransitionSlideInT::CLASS_NAME, {}, plain<TransitionSlideInT>},
        {TransitionKind::SplitCols, TransitionSplitCols::CLASS_NAME, {}, plain<TransitionSplitCols>},
        {TransitionKind::SplitRows, TransitionSplitRows::CLASS_NAME, {}, plain<TransitionSplitRows>},
        {TransitionKind::TurnOffTiles, TransitionTurnOffTiles::CLASS_NAME, {}, plain<TransitionTurnOffTiles>},
        {TransitionKind::ZoomFlipAngular, TransitionZoomFlipAngular::CLASS_NAME, O::RightOver,
         with<TransitionZoomFlipAngular, O>},
        {TransitionKind::ZoomFlipX, TransitionZoomFlipX::CLASS_NAME, O::LeftOver,
         with<TransitionZoomFlipX, O>},
        {TransitionKind::ZoomFlipY, TransitionZoomFlipY::CLASS_NAME, O::UpOver, with<TransitionZoomFlipY, O>},
    };
    return t;
}

// Linear search by kind; null when no row has it, which callers must check before using the
// result.
const Entry* find(TransitionKind kind) {
    for (const Entry& e : table())
        if (e.kind == kind) return &e;
    return nullptr;
}
} // namespace

const std::vector<TransitionKind>& TransitionFactory::kinds() {
    // The lambda runs once, on the first call; later calls return the same vector, so callers may
    // keep the reference.
    static const std::vector<TransitionKind> k = [] {
        std::vector<TransitionKind> v;
        for (const Entry& e : table())
            v.push_back(e.kind);
        return v;
    }();
    return k;
}

std::string TransitionFactory::className(TransitionKind kind) {
    const Entry* e = find(kind);
    // A kind without a row gives an empty string rather than a failure.
    return e ? e->name : "";
}

TransitionParam TransitionFactory::defaultParam(TransitionKind kind) {
    const Entry* e = find(kind);
    // A kind without a row gives std::monostate, the same answer as a known kind that takes no
    // argument, so this call cannot tell the two apart.
    return e ? e->param : TransitionParam{};
}

TransitionPtr TransitionFactory::create(TransitionKind kind, float duration, const ScenePtr& inScene,
                                        const TransitionParam& param) {
    const Entry* e = find(kind);
    // Reached for a value that has no row, such as an integer cast to the enum that lies outside
    // its list.
    if (!e) {
        warn("transition: unknown kind " + std::to_string(int(kind)));
        return nullptr;
    }
    // A pointer avoids copying the variant; both the caller's argument and the table row outlive
    // the call to make.
    const TransitionParam* use = &param;
    // Compares the held types, not the values. The indices are 0 for empty, 1 for Color3B, 2 for
    // TransitionOrientation and 3 for bool. Fade's row holds index 1, so a bool (3) warns and
    // black is used, while a colour (1) is passed on.
    if (param.index() != e->param.index()) {
        // An empty argument is the normal way to ask for the default, so it is replaced silently.
        // CrossFade given a colour has 1 against 0 and does warn, though its builder would ignore
        // the value anyway.
        if (param.index() != 0)
            warn(std::string(e->name) + ": an argument of the wrong type was given, the default is used");
        use = &e->param;
    }
    // From here `use` holds the alternative the row expects, so std::get in the builder cannot
    // throw. A null inScene is not checked here but passed on to the class's own create.
    return e->make(duration, inScene, *use);
}

} // namespace engine
