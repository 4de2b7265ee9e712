// A whirlpool of the play field: it swallows the balls that touch it; as a black hole it catches
// them from much further away and shows a rotating effect.
#pragma once

#include "engine/armature/Armature.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/widgets/ImageView.h"

#include <cstdint>
#include <memory>

class whirlpoolControl;
using whirlpoolControlPtr = std::shared_ptr<whirlpoolControl>;

/// The whirlpool image at scale 1.25 with a whirlpool body; `effect` is set while it is a black hole.
class whirlpoolControl : public engine::widgets::ImageView {
  public:
    /// The sprite frame of every whirlpool.
    static constexpr const char* FRAME = "main_item_8.png";
    /// Drawing scale of the image; the normal body is this much larger than the image too.
    static constexpr float SCALE = 1.25f;
    /// Radius of the body while it is a black hole (the effect's 128 units across, times 1.7).
    static constexpr float BLACK_HOLE_RADIUS = 128 / 2 * 1.7f;
    /// Category, contact-test and collision masks of both whirlpool bodies.
    static constexpr uint32_t CATEGORY = 0x03, CONTACT_TEST = 0x03, COLLISION = 0x08;

    /// A normal whirlpool.
    static whirlpoolControlPtr create();
    /// A whirlpool body of that radius.
    static engine::PhysicsBodyPtr createBody(float radius);
    /// Radius of the normal body: 1.25 times half the image's width.
    float normalRadius() const { return getContentSize().width / 2 * SCALE; }

    /// The black-hole effect while the whirlpool is one, else null.
    engine::ArmaturePtr effect;
};
