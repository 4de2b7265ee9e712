// Plain nodes and layers of the system: engine nodes with the node extension, events switched on.
#pragma once

#include "engine/scene/Layer.h"
#include "src/framework/nodes/NodeExtend.h"

/// A node with the node extension (events are off until setNodeEventEnabled).
class ExtNode : public engine::Node, public NodeExtend {
  public:
    static std::shared_ptr<ExtNode> create() { return std::make_shared<ExtNode>(); }
};

/// A layer with the node extension and its node events switched on.
class LayerExtend : public engine::Layer, public NodeExtend {
  public:
    LayerExtend() = default;
    static std::shared_ptr<LayerExtend> create();
};

/// A colour layer with the node extension and its node events switched on.
class ColorLayerExtend : public engine::LayerColor, public NodeExtend {
  public:
    static std::shared_ptr<ColorLayerExtend> create(engine::Color4B color);
};
