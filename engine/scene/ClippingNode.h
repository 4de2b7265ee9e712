// A node that cuts what it and its children draw to its content rectangle.
#pragma once

#include "engine/scene/Node.h"

#include <memory>

namespace engine {

class ClippingNode;
using ClippingNodePtr = std::shared_ptr<ClippingNode>;

/// Clips its subtree to its content rectangle with the renderer's scissor clip. Clips nest: inside
/// another clipping node the region is the overlap of both. The scissor is an axis-aligned rectangle,
/// so a rotated or skewed clipping node clips to the bounding box of its turned rectangle.
class ClippingNode : public Node {
  public:
    ClippingNode() = default;
    static ClippingNodePtr create();
    /// A clipping node of a given size (its clip region).
    static ClippingNodePtr create(Size size);
    std::string getDescription() const override { return "ClippingNode"; }

    /// Switches clipping off and on (on by default); off, the node draws like a plain node.
    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }
    /// The clip region in design units for a given parent-to-world transform.
    Rect getClipRect(const AffineTransform& parentToWorld) const;

    void visit(DrawContext& ctx) override;

  private:
    bool clipping_ = true;
};

} // namespace engine
