// Clipping nodes push a scissor rectangle around their subtree and always pop it again.
#include "engine/scene/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingNodePtr ClippingNode::create() {
    return std::make_shared<ClippingNode>();
}

ClippingNodePtr ClippingNode::create(Size size) {
    auto n = create();
    n->setContentSize(size);
    return n;
}

Rect ClippingNode::getClipRect(const AffineTransform& parentToWorld) const {
    Size s = getContentSize();
    return (parentToWorld * getNodeToParentTransform()).applyRect(Rect(0, 0, s.width, s.height));
}

void ClippingNode::visit(DrawContext& ctx) {
    if (!isVisible() || !clipping_ || !ctx.renderer) {
        Node::visit(ctx);
        return;
    }
    Renderer* r = ctx.renderer;
    r->pushClip(getClipRect(ctx.parentToWorld));
    // Pops even when a child's drawing throws, so the clip never leaks into the rest of the frame.
    struct Pop {
        Renderer* r;
        ~Pop() { r->popClip(); }
    } pop{r};
    Node::visit(ctx);
}

} // namespace engine
