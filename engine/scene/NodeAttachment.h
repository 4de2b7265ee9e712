// Something a node carries that must follow the node's life and moves (a physics body).
#pragma once

namespace engine {

class Node;

/// Told by its node when it is attached, enters or leaves a running scene, moves or goes away.
class NodeAttachment {
  public:
    virtual ~NodeAttachment() = default;
    /// The node took this attachment.
    virtual void onAttached(Node& node) {}
    /// The node let go of this attachment (replaced, cleared, or the node is being destroyed).
    virtual void onDetached(Node& node) {}
    /// The node entered a running scene.
    virtual void onNodeEnter(Node& node) {}
    /// The node is leaving its running scene.
    virtual void onNodeExit(Node& node) {}
    /// The node's own position or rotation was set.
    virtual void onNodeTransformChanged(Node& node) {}
};

} // namespace engine
