// The lucky wheel's motion between steps and after a stop.
#include "src/ui/scene/luck/LuckWheel.h"

#include "src/framework/display.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {
// How fast a wheel that fell behind (a new spin during a coast) catches up: degrees a second per
// degree behind.
constexpr double CATCH_UP = 4;
} // namespace

LuckWheel::LuckWheel(const widgets::ImageViewPtr& wheel) {
    turner = display::newNode();
    if (!wheel) return;
    Node* parent = wheel->getParent();
    turner->setPosition(wheel->getPosition());
    turner->setLocalZOrder(wheel->getLocalZOrder());
    if (parent) {
        wheel->removeFromParent(false);
        parent->addChild(turner);
    }
    wheel->setPosition(0, 0);
    turner->addChild(wheel);
    turner->schedule([this](float dt) { update(dt); }, 0, "luck_wheel");
}

LuckWheel::~LuckWheel() {
    turner->unschedule("luck_wheel");
}

void LuckWheel::stepped(double degrees) {
    if (landing_) {
        // A new spin during the coast: carry on from the same angle, at most a turn behind.
        landing_ = false;
        offset_ = std::fmod(offset_, 360.0);
        if (offset_ > 0) offset_ -= 360;
    }
    offset_ -= degrees;
    turner->setRotation(float(offset_));
}

void LuckWheel::land() {
    landing_ = true;
    landFrom_ = std::min(offset_, 0.0);
    landTime_ = 0;
    // Quadratic ease-out starting at the spin's speed: distance = speed * duration / 2.
    landDuration_ = 2 * (COAST - landFrom_) / SPIN_SPEED;
}

void LuckWheel::update(float dt) {
    if (landing_) {
        landTime_ += dt;
        double u = std::min(1.0, landTime_ / landDuration_);
        double eased = 1 - (1 - u) * (1 - u);
        offset_ = landFrom_ + (COAST - landFrom_) * eased;
        if (u >= 1) {
            offset_ = 0;
            landing_ = false;
            turner->setRotation(0);
            if (onLanded) onLanded();
            return;
        }
    } else if (offset_ < 0) {
        double speed = std::max(SPIN_SPEED, -offset_ * CATCH_UP);
        offset_ = std::min(0.0, offset_ + speed * dt);
    }
    turner->setRotation(float(offset_));
}
