// The default node-event handler maps event names to the handler operations.
#include "src/framework/nodes/NodeExtend.h"

#include "engine/actions/Actions.h"

using namespace engine;

// An event name outside these five is ignored. The calls are virtual, so a subclass override runs.
void NodeExtend::dispatchNodeEvent(const std::string& event) {
    if (event == Node::EVENT_ENTER)
        onEnter();
    else if (event == Node::EVENT_EXIT)
        onExit();
    else if (event == Node::EVENT_ENTER_TRANSITION_FINISH)
        onEnterTransitionFinish();
    else if (event == Node::EVENT_EXIT_TRANSITION_START)
        onExitTransitionStart();
    else if (event == Node::EVENT_CLEANUP)
        onCleanup();
}

Node* NodeExtend::setNodeEventEnabled(Node* node, bool enabled, Node::EventHandler handler) {
    if (!node) return node;
    if (!enabled) {
        // This clears whichever handler is set, a custom one included.
        node->setNodeEventHandler(nullptr);
        return node;
    }
    if (!handler) {
        auto* ext = dynamic_cast<NodeExtend*>(node);
        // A node that is no NodeExtend has nothing to forward to, so it keeps the handler it had.
        if (!ext) return node;
        // The handler lives on the node, so the raw pointer never outlives it.
        handler = [ext](const std::string& e) { ext->dispatchNodeEvent(e); };
    }
    node->setNodeEventHandler(std::move(handler));
    return node;
}

Action* NodeExtend::schedule(Node* node, std::function<void()> callback, float interval) {
    if (!node) return nullptr;
    // The delay comes first in the sequence, so the first call happens after one interval, not at
    // once. Zero and negative intervals take the branch without a delay.
    if (interval > 0)
        return node->runAction(
            RepeatForever::create(Sequence::create(DelayTime::create(interval), CallFunc::create(callback))));
    return node->runAction(RepeatForever::create(CallFunc::create(callback)));
}

Action* NodeExtend::performWithDelay(Node* node, std::function<void()> callback, float delay) {
    if (!node) return nullptr;
    // With no RepeatForever around it, the sequence ends after its single call.
    return node->runAction(Sequence::create(DelayTime::create(delay), CallFunc::create(std::move(callback))));
}
