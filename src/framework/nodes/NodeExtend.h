// Node-event handlers as overridable operations, and timed repetition and delay as actions on a node.
#pragma once

#include "engine/core/Action.h"
#include "engine/scene/Node.h"

#include <functional>

/// A mix-in for system classes built on engine nodes. The engine reports node events by name to one
/// handler; setNodeEventEnabled installs the default one, which calls the operations below.
class NodeExtend {
  public:
    virtual ~NodeExtend() = default;
    /// The node entered a running scene.
    virtual void onEnter() {}
    /// The node left the running scene.
    virtual void onExit() {}
    /// The transition that brought the node's scene in has finished.
    virtual void onEnterTransitionFinish() {}
    /// A transition taking the node's scene away has started.
    virtual void onExitTransitionStart() {}
    /// The node was removed for good.
    virtual void onCleanup() {}

    /// Enabled: registers `handler`, or the default handler calling the operations above when the node
    /// is a NodeExtend; disabled: unregisters it. Returns the node.
    static engine::Node* setNodeEventEnabled(engine::Node* node, bool enabled,
                                             engine::Node::EventHandler handler = {});
    /// Calls back as a timed action on the node: after each `interval` seconds forever, or every frame
    /// for 0. Returns the action; it ends with the node.
    static engine::Action* schedule(engine::Node* node, std::function<void()> callback, float interval = 0);
    /// Calls back once after `delay` seconds, as a timed action on the node.
    static engine::Action* performWithDelay(engine::Node* node, std::function<void()> callback, float delay);
    /// Calls the operation named by an engine node event.
    void dispatchNodeEvent(const std::string& event);
};
