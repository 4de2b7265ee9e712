// An edge of the play field: an invisible node with one static segment that destroys the balls
// reaching it.
#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <memory>

class edgeSegmentControl;
using edgeSegmentControlPtr = std::shared_ptr<edgeSegmentControl>;

/// Carries one edge body from a to b (in its parent's space when the node sits at the origin).
class edgeSegmentControl : public engine::Node {
  public:
    /// Category, contact-test and collision masks of every edge body.
    static constexpr uint32_t CATEGORY = 0x04, CONTACT_TEST = 0x05, COLLISION = 0x03;
    /// An edge between the two points.
    static edgeSegmentControlPtr create(engine::Vec2 a, engine::Vec2 b);
};
