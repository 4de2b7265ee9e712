// Cannon halves: their image, the swing and the muzzle flash.
#include "src/ui/control/cannonControl.h"

#include "engine/actions/Actions.h"
#include "src/command/command.h"

using namespace engine;

namespace {
constexpr const char* SWING_KEY = "swing";
constexpr const char* FIRE_ANIMATION = "fire_action";
// Where the flash sits in the cannon's own coordinates: just above the muzzle.
const Vec2 FIRE_POINT(40, 200);
} // namespace

cannonControl::cannonControl(int index, bool lower) : index(index) {
    loadTexture("main_gun_" + std::to_string(index) + "_" + (lower ? "down.png" : "top.png"),
                widgets::TextureResType::Plist);
}

cannonControlPtr cannonControl::create(int index, bool lower) {
    return std::make_shared<cannonControl>(index, lower);
}

void cannonControl::swing() {
    startCounter_ = 0;
    direction = DIRECTION_LEFT;
    schedule([this](float) { swingStep(); }, SWING_STEP, SWING_KEY);
}

void cannonControl::swingStep() {
    // The wait puts the four cannons out of step with each other.
    if (startCounter_ < index * 4) {
        ++startCounter_;
        return;
    }
    const float limit = SWING_RANGE / 2.0f;
    if (direction == DIRECTION_LEFT) {
        setRotation(getRotation() - 1);
        if (getRotation() <= -limit) direction = DIRECTION_RIGHT;
    } else {
        setRotation(getRotation() + 1);
        if (getRotation() >= limit) direction = DIRECTION_LEFT;
    }
}

void cannonControl::frie() {
    if (effect) {
        effect->removeFromParent();
        effect.reset();
    }
    auto animate =
        std::dynamic_pointer_cast<FiniteTimeAction>(command::getAnimateByKey(FIRE_ANIMATION, false, false));
    if (!animate) return;
    effect = Sprite::create();
    effect->setPosition(FIRE_POINT);
    addChild(effect);
    // The flash removes itself; a later frie finds it detached and only forgets it.
    effect->runAction(Sequence::create(animate, RemoveSelf::create()));
}
