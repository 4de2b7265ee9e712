// Touch and keyboard listeners, ordered by drawing order (topmost first) or by a fixed priority.
#pragma once

#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace engine {

/// What every listener has: a node it belongs to (drawing-order priority) or a fixed priority.
class EventListener {
  public:
    virtual ~EventListener() = default;
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    /// The node whose drawing order sets the priority; null for fixed-priority listeners.
    Node* getAssociatedNode() const { return node_.lock().get(); }

  private:
    friend class EventDispatcher;
    NodeWeak node_;
    bool sceneGraph_ = false;
    int fixedPriority_ = 0;
    bool enabled_ = true;
    bool removed_ = false;
    uint64_t order_ = 0;
};

/// One touch at a time. A listener whose began answers true receives that touch's further phases;
/// with swallowing on, listeners below it do not see the touch at all.
class EventListenerTouchOneByOne : public EventListener {
  public:
    static std::shared_ptr<EventListenerTouchOneByOne> create() {
        return std::make_shared<EventListenerTouchOneByOne>();
    }
    std::function<bool(Touch&)> onTouchBegan;
    std::function<void(Touch&)> onTouchMoved;
    std::function<void(Touch&)> onTouchEnded;
    std::function<void(Touch&)> onTouchCancelled;
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }

  private:
    friend class EventDispatcher;
    bool swallow_ = false;
    std::set<int> claimed_;
};

/// Every touch that no one-by-one listener swallowed.
class EventListenerTouchAllAtOnce : public EventListener {
  public:
    static std::shared_ptr<EventListenerTouchAllAtOnce> create() {
        return std::make_shared<EventListenerTouchAllAtOnce>();
    }
    std::function<void(const std::vector<Touch*>&)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&)> onTouchesCancelled;
};

/// Key presses and releases.
class EventListenerKeyboard : public EventListener {
  public:
    static std::shared_ptr<EventListenerKeyboard> create() {
        return std::make_shared<EventListenerKeyboard>();
    }
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
};

using EventListenerPtr = std::shared_ptr<EventListener>;

/// One touch or key as it was fed to the dispatcher.
struct InputEvent {
    enum class Kind { Touch, Key } kind = Kind::Touch;
    TouchPhase phase = TouchPhase::Began;
    int id = 0;
    Vec2 location;
    KeyCode key = KeyCode::Unknown;
    bool pressed = false;
};

/// Delivers input to listeners of the running scene.
class EventDispatcher {
  public:
    /// The listener's priority follows the node's drawing order; it hears nothing while the node is
    /// not running, and goes away when the node is cleaned up.
    void addEventListenerWithSceneGraphPriority(const EventListenerPtr& l, Node* node);
    /// A fixed priority: below 0 before every node listener, above 0 after them (0 is not allowed).
    void addEventListenerWithFixedPriority(const EventListenerPtr& l, int priority);
    void removeEventListener(const EventListenerPtr& l);
    void removeEventListener(EventListener* l);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();

    /// Feeds one touch event (design coordinates).
    void dispatchTouch(TouchPhase phase, int id, Vec2 location);
    void dispatchKey(KeyCode key, bool pressed);
    /// Touches now down.
    size_t getActiveTouchCount() const { return touches_.size(); }
    /// Cancels every touch in progress (focus lost, scene switched).
    void cancelAllTouches();
    /// Sees every touch and key fed in from outside, before it is delivered; the cancels of
    /// cancelAllTouches are the engine's own and are not shown. Empty: none.
    void setInputObserver(std::function<void(const InputEvent&)> observer) {
        observer_ = std::move(observer);
    }

  private:
    std::vector<EventListener*> ordered(bool touchOneByOne, bool allAtOnce, bool keyboard);
    std::vector<EventListenerPtr> listeners_;
    std::map<int, Touch> touches_;
    uint64_t nextOrder_ = 1;
    int dispatching_ = 0;
    bool cancellingAll_ = false;
    std::function<void(const InputEvent&)> observer_;
};

} // namespace engine
