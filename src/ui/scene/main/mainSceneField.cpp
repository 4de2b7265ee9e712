// The play scene's field changes: walls, extra whirlpools and black holes.
#include "src/ui/scene/main/mainScene.h"

#include "engine/actions/Actions.h"
#include "src/framework/GlobalEnum.h"

#include <vector>

using namespace engine;

namespace {
constexpr const char* BLACK_HOLE_ARMATURE = "xuanzhuan";
constexpr const char* BLACK_HOLE_EFFECT = "blackEffect";
constexpr float WALL_SLIDE_TIME = 1;
constexpr float BLACK_HOLE_EFFECT_SCALE = 1.5f;
// The centre of the whirlpool image, in the whirlpool's own coordinates.
const Vec2 BLACK_HOLE_EFFECT_POINT(45, 45);
constexpr float FIRST_POOL_RETURN_BELOW_TOP = 360;

// The rows (1 to 3) of a wall group: 2 the sides, 1 the top, anything else all three.
std::vector<int> wallRows(int n) {
    if (n == 2) return {1, 2};
    if (n == 1) return {3};
    return {1, 2, 3};
}
} // namespace

whirlpoolControlPtr mainScene::createBlackNode() {
    return whirlpoolControl::create();
}

// Rows count from 1 while the slots count from 0, so row 3, the top wall, sits in wallControls[2].
// A filled slot is left alone: when a fever asks for all three rows while the side walls stand,
// only the top wall is built. A new wall starts at movePoint and slides to point.
void mainScene::addWall(int n) {
    const auto points = WALL_POINTS();
    for (int row : wallRows(n)) {
        auto& slot = wallControls[size_t(row - 1)];
        if (slot) continue;
        const WallPoint& place = points[size_t(row - 1)];
        auto wall = wallControl::create();
        wall->setPosition(place.movePoint);
        wall->runAction(MoveTo::create(WALL_SLIDE_TIME, place.point));
        if (place.rotation != 0) wall->setRotation(place.rotation);
        slot = wall;
        jsonLayout->addChild(wall, 0);
    }
}

// Emptying the slot is what lets addWall build that row again. Empty slots are skipped, so a group
// can be ended even if some of its walls are not there.
void mainScene::wallEnd(int n) {
    for (int row : wallRows(n)) {
        auto& slot = wallControls[size_t(row - 1)];
        if (!slot) continue;
        slot->removeFromParent();
        slot.reset();
    }
}

// The first whirlpool moves to one quarter of the width; the extras take three quarters (i = 1)
// and then the middle (i = 2), all at the same height. The loop bound keeps i inside the array
// however large count is.
void mainScene::addwhirlpool(int count) {
    if (!whirlpools[0]) return;
    const float gap = UI_VSIZE.w / 4;
    const float y = whirlpools[0]->getPositionY();
    whirlpools[0]->setPosition(gap, y);
    // A whirlpool added while the skill or a fever has black holes running must become one too,
    // since createBlackhold only reaches those that exist when it is called.
    const bool blackHoles = state.skillTimes[0] > 0 || state.inFever();
    for (int i = 1; i <= count && i + 1 <= int(whirlpools.size()); ++i) {
        auto& slot = whirlpools[size_t(i)];
        if (slot) continue;
        auto pool = createBlackNode();
        pool->setPosition(gap * float(4 - i), y);
        jsonLayout->addChild(pool, 0);
        if (blackHoles) poolblackhold(pool);
        slot = pool;
    }
}

void mainScene::whirlPoolEnd() {
    if (whirlpools[0]) whirlpools[0]->setPosition(FIELD_WIDTH / 2, UI_VSIZE.h - FIRST_POOL_RETURN_BELOW_TOP);
    // The index is unsigned, so the loop must stop at 1; this also spares the first whirlpool,
    // which is moved back to the middle instead of removed.
    for (size_t i = whirlpools.size() - 1; i >= 1; --i) {
        auto& slot = whirlpools[i];
        if (!slot) continue;
        slot->removeFromParent();
        slot.reset();
    }
}

// Callers make sure the whirlpool has no effect yet: a second armature would replace the handle in
// pool->effect, and blackHoldEnd could then remove only the newer one.
void mainScene::poolblackhold(const whirlpoolControlPtr& pool) {
    if (!pool) return;
    auto effect = Armature::create(BLACK_HOLE_ARMATURE);
    effect->setPosition(BLACK_HOLE_EFFECT_POINT);
    effect->setScale(BLACK_HOLE_EFFECT_SCALE);
    effect->setName(BLACK_HOLE_EFFECT);
    effect->getAnimation()->playWithIndex(0);
    pool->addChild(effect);
    pool->effect = effect;
    pool->setPhysicsBody(whirlpoolControl::createBody(whirlpoolControl::BLACK_HOLE_RADIUS));
}

void mainScene::createBlackhold() {
    for (auto& pool : whirlpools)
        if (pool && !pool->effect) poolblackhold(pool);
}

void mainScene::blackHoldEnd() {
    for (auto& pool : whirlpools) {
        if (!pool) continue;
        if (pool->effect) {
            pool->effect->removeFromParent();
            pool->effect.reset();
        }
        // The body is rebuilt from the whirlpool's own normal radius, undoing the one
        // poolblackhold set.
        pool->setPhysicsBody(whirlpoolControl::createBody(pool->normalRadius()));
    }
}
