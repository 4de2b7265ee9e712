// The invisible finger: a body at the touch point that stops and holds the balls running into it.
#pragma once

#include "engine/widgets/ImageView.h"

#include <cstdint>
#include <memory>

class fingerControl;
using fingerControlPtr = std::shared_ptr<fingerControl>;

/// An image widget without a picture carrying the finger body; it lives for one touch.
class fingerControl : public engine::widgets::ImageView {
  public:
    /// Radius of the finger body.
    static constexpr float RADIUS = 50;
    /// Mass of the finger body.
    static constexpr float MASS = 30;
    /// Category, contact-test and collision masks of the finger body.
    static constexpr uint32_t CATEGORY = 0x02, CONTACT_TEST = 0x01, COLLISION = 0x02;

    /// Makes the finger with its body.
    static fingerControlPtr create();
};
