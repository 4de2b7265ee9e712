// Layers switch their node events on when made.
#include "src/framework/nodes/LayerExtend.h"

std::shared_ptr<LayerExtend> LayerExtend::create() {
    auto l = std::make_shared<LayerExtend>();
    // Without a handler argument this installs the default one, which forwards events to the
    // layer's own overrides.
    NodeExtend::setNodeEventEnabled(l.get(), true);
    return l;
}

std::shared_ptr<ColorLayerExtend> ColorLayerExtend::create(engine::Color4B color) {
    auto l = std::make_shared<ColorLayerExtend>();
    l->setColor(engine::Color3B(color.r, color.g, color.b));
    // Alpha is set separately, since Color3B carries none.
    l->setOpacity(color.a);
    NodeExtend::setNodeEventEnabled(l.get(), true);
    return l;
}
