// Keeping texts inside their frames: a number longer than the panel planned for shrinks to fit,
// instead of running into its caption or out of its plate.
#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace TextFit {

/// Space kept between a text and the edge of its frame, and between it and a neighbour.
inline constexpr float FRAME_MARGIN = 10;
inline constexpr float NEIGHBOUR_GAP = 4;

/// Scales the text uniformly so that it lies between left and right (x in its parent's space)
/// around its unmoved anchor point, never above scale 1: a short text goes back to full size.
void fitBetween(engine::Node& text, float left, float right);

/// Fits the text inside frame (an image drawn behind it, or its parent) less FRAME_MARGIN, and to
/// the right of leftNeighbour (a caption or an icon inside the same frame) when one is given.
void fitInFrame(engine::Node& text, const engine::Node& frame, const engine::Node* leftNeighbour = nullptr,
                float margin = FRAME_MARGIN);

/// fitInFrame with the frame and the neighbour looked up by name below root (no neighbour for an
/// empty name); a text whose frame is missing stays as it is.
void fitInNamedFrame(engine::Node& text, const engine::Node& root, const std::string& frameName,
                     const std::string& neighbourName = "");

/// The horizontal extent of a node in another node's space (its content rectangle as drawn).
struct Extent {
    float left, right;
};
Extent extentIn(const engine::Node& node, const engine::Node& space);

} // namespace TextFit
