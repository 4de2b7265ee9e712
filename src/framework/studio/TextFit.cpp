// Fitting works in the text's parent space, so a frame may be a sibling, the parent itself or a
// node elsewhere in the tree.
#include "src/framework/studio/TextFit.h"

#include <algorithm>
#include <limits>

using namespace engine;

namespace TextFit {

Extent extentIn(const Node& node, const Node& space) {
    const Size s = node.getContentSize();
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    for (Vec2 corner : {Vec2(0, 0), Vec2(s.width, 0), Vec2(0, s.height), Vec2(s.width, s.height)}) {
        float x = space.convertToNodeSpace(node.convertToWorldSpace(corner)).x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    return {lo, hi};
}

void fitBetween(Node& text, float left, float right) {
    const float width = text.getContentSize().width;
    const float ax = text.getAnchorPoint().x;
    const float x = text.getPositionX();
    float scale = 1;
    // Each side of the anchor may take only the room on its side.
    if (ax > 0 && width > 0) scale = std::min(scale, (x - left) / (ax * width));
    if (ax < 1 && width > 0) scale = std::min(scale, (right - x) / ((1 - ax) * width));
    text.setScale(std::max(scale, 0.01f));
}

void fitInFrame(Node& text, const Node& frame, const Node* leftNeighbour, float margin) {
    const Node* parent = text.getParent();
    if (!parent) return;
    Extent e = extentIn(frame, *parent);
    float left = e.left + margin, right = e.right - margin;
    if (leftNeighbour) left = std::max(left, extentIn(*leftNeighbour, *parent).right + NEIGHBOUR_GAP);
    fitBetween(text, left, right);
}

void fitInNamedFrame(Node& text, const Node& root, const std::string& frameName,
                     const std::string& neighbourName) {
    NodePtr frame = root.findDescendantByName(frameName);
    if (!frame) return; // a panel without the frame leaves the text as it is
    NodePtr neighbour = neighbourName.empty() ? nullptr : root.findDescendantByName(neighbourName);
    fitInFrame(text, *frame, neighbour.get());
}

} // namespace TextFit
