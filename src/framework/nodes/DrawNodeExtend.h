// A draw node of the system with a wire-frame call.
#pragma once

#include "engine/scene/DrawNode.h"
#include "src/framework/nodes/NodeExtend.h"

#include <vector>

/// A draw node with the node extension and drawWireframe.
class DrawNodeExtend : public engine::DrawNode, public NodeExtend {
  public:
    /// A new draw node with the extension.
    static std::shared_ptr<DrawNodeExtend> getSingle() { return std::make_shared<DrawNodeExtend>(); }
    /// One point: a dot of radius half the line width; more: segments of that width from each point to
    /// the next, and back to the first when closed. No points: nothing.
    void drawWireframe(const std::vector<engine::Vec2>& points, float lineWidth = 1,
                       engine::Color4B color = engine::Color4B(255, 255, 255, 255), bool close = false);
};
