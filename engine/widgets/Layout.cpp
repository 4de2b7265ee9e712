// Layout drawing: background first (under children of any z-order), children clipped when asked.
#include "engine/widgets/Layout.h"

#include "engine/render/Renderer.h"

namespace engine::widgets {

// Draws a container's own background and then leaves the children to Node::visit, with an optional
// clip around that second step. The setters keep the colour, opacity and image that drawBackground
// reads. visit works out the world transform, opacity and colour for the background itself,
// because it draws before Node::visit has run.
Layout::Layout() {
    setAnchorPoint(Vec2(0, 0));
    bgImage_.setScale9Enabled(false);
}

LayoutPtr Layout::create() {
    return std::make_shared<Layout>();
}

void Layout::setBackGroundColor(Color3B c) {
    bgColor_ = c;
    bgColorOn_ = true;
}

bool Layout::setBackGroundImage(const std::string& name, TextureResType type) {
    if (name.empty()) {
        removeBackGroundImage();
        return true;
    }
    return bgImage_.loadImage(name, type);
}

void Layout::removeBackGroundImage() {
    bgImage_.setSpriteFrame(nullptr);
}

void Layout::drawBackground(Renderer& r, const AffineTransform& world, uint8_t opacity, Color3B color) {
    Size s = getContentSize();
    // Both opacities multiply: a background opacity of 128 under a layout opacity of 128 gives 128
    // * 128 / 255 = 64. The node colour tints only the image below, not this solid colour.
    if (bgColorOn_ && bgOpacity_ > 0)
        r.drawSolidRect(s, world, Color4B(bgColor_, uint8_t(int(bgOpacity_) * opacity / 255)),
                        BlendMode::Alpha);
    if (bgImage_.getSpriteFrame())
        bgImage_.drawInto(r, world, Rect(0, 0, s.width, s.height), Color4B(color, opacity));
}

void Layout::visit(DrawContext& ctx) {
    if (!isVisible()) return;
    AffineTransform world = ctx.parentToWorld * getNodeToParentTransform();
    if (ctx.renderer) {
        uint8_t opacity =
            isCascadeOpacityEnabled() ? uint8_t(int(getOpacity()) * ctx.parentOpacity / 255) : getOpacity();
        Color3B c = getColor();
        if (isCascadeColorEnabled())
            c = Color3B(uint8_t(c.r * ctx.parentColor.r / 255), uint8_t(c.g * ctx.parentColor.g / 255),
                        uint8_t(c.b * ctx.parentColor.b / 255));
        drawBackground(*ctx.renderer, world, opacity, c);
    }
    if (clipping_ && ctx.renderer) {
        Size s = getContentSize();
        // The clip encloses only Node::visit, so the background above is drawn outside it; each
        // push needs its pop.
        ctx.renderer->pushClip(world.applyRect(Rect(0, 0, s.width, s.height)));
        Node::visit(ctx);
        ctx.renderer->popClip();
    } else {
        Node::visit(ctx);
    }
}

} // namespace engine::widgets
