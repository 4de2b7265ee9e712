// A wall that slides into the play field and keeps balls from reaching an edge.
#pragma once

#include "engine/widgets/ImageView.h"

#include <memory>

class wallControl;
using wallControlPtr = std::shared_ptr<wallControl>;

/// The wall image with a static box-outline body of the image's size and the engine's default masks,
/// so balls bounce off it and no contact is reported.
class wallControl : public engine::widgets::ImageView {
  public:
    /// The sprite frame of every wall.
    static constexpr const char* FRAME = "main_item_11.png";
    /// Makes a wall with its body.
    static wallControlPtr create();
};
