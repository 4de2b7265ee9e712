// Layers fill the design size unless told otherwise.
#include "engine/scene/Layer.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

// Sets up nodes that start out covering the Director's window size. LayerColor keeps its fill as
// the node's own colour and opacity, so draw() receives them from visit() with the parents' tint
// and fade included where they cascade.
Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
}

std::shared_ptr<Layer> Layer::create() {
    return std::make_shared<Layer>();
}

std::shared_ptr<LayerColor> LayerColor::create(Color4B c) {
    auto l = std::make_shared<LayerColor>();
    l->setColor(Color3B(c.r, c.g, c.b));
    l->setOpacity(c.a);
    return l;
}

std::shared_ptr<LayerColor> LayerColor::create(Color4B c, float w, float h) {
    // Comes back at the full window size, which the next line replaces.
    auto l = create(c);
    l->setContentSize(Size(w, h));
    return l;
}

void LayerColor::draw(Renderer& r, const AffineTransform& world, uint8_t opacity, Color3B color) {
    r.drawSolidRect(getContentSize(), world, Color4B(color, opacity),
                    additive_ ? BlendMode::Additive : BlendMode::Alpha);
}

} // namespace engine
