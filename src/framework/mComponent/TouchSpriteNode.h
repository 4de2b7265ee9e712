// A mix-in that makes a node a click target: a touch that starts and ends inside it, with no drag of
// the view beneath in between, calls touchEnded. The inside can be narrowed to a polygon.
#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace engine {
class EventListenerTouchOneByOne;
}

/// Mixed into a node class (class Tile : public engine::Sprite, public TouchSpriteNode). The node only
/// becomes a click target once it went through Extend.
class TouchSpriteNode {
  public:
    virtual ~TouchSpriteNode() = default;

    /// Sets the node up as a click target (anchor at its bottom-left corner, a touch listener that
    /// lets touches pass on to the listeners below) and returns it.
    template <class T> static std::shared_ptr<T> Extend(const std::shared_ptr<T>& node) {
        static_assert(std::is_base_of_v<engine::Node, T> && std::is_base_of_v<TouchSpriteNode, T>,
                      "a click target is a node that mixes in TouchSpriteNode");
        if (node) static_cast<TouchSpriteNode&>(*node).setUp(*node);
        return node;
    }

    /// A click happened; replaced by the node class.
    virtual void touchEnded() {}
    /// A disabled target refuses new touches.
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    /// Narrows the inside to a polygon in the node's own coordinates; none restores the rectangle.
    void setPolygon(std::optional<std::vector<engine::Vec2>> points);
    /// Whether a world point is inside: the content rectangle (edges included), then the polygon if set.
    bool containsTouchLocation(engine::Vec2 world) const;
    /// Whether a point in node coordinates is inside the polygon (a ray cast to the right).
    bool polygonHitePointTest_(engine::Vec2 point) const;

  protected:
    bool touchEnabled_ = false;
    std::optional<std::vector<engine::Vec2>> points_;

  private:
    void setUp(engine::Node& node);
    engine::NodeWeak node_;
    std::shared_ptr<engine::EventListenerTouchOneByOne> listener_;
    std::optional<engine::Vec2> touchStart_;
};
