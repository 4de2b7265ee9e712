// Full-screen layers: a plain one, and one filled with a solid colour.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// A full-screen container positioned by its bottom-left corner.
class Layer : public Node {
  public:
    Layer();
    static std::shared_ptr<Layer> create();
    std::string getDescription() const override { return "Layer"; }
};

/// A layer that fills its content size with one colour; the colour's alpha is the layer's opacity.
class LayerColor : public Layer {
  public:
    LayerColor() = default;
    static std::shared_ptr<LayerColor> create(Color4B color);
    static std::shared_ptr<LayerColor> create(Color4B color, float width, float height);
    std::string getDescription() const override { return "LayerColor"; }
    void draw(Renderer& r, const AffineTransform& world, uint8_t opacity, Color3B color) override;
    /// Blending with what is below (alpha blending by default).
    void setBlendAdditive(bool additive) { additive_ = additive; }

  private:
    bool additive_ = false;
};

using LayerPtr = std::shared_ptr<Layer>;
using LayerColorPtr = std::shared_ptr<LayerColor>;

} // namespace engine
