// The scene-graph node: transform, hierarchy, visibility and colour, life-cycle events, actions and timers.
#pragma once

#include "engine/base/Types.h"
#include "engine/scene/NodeAttachment.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Action;
class Renderer;
class Node;
class Scene;
class PhysicsBody;
using NodePtr = std::shared_ptr<Node>;
using NodeWeak = std::weak_ptr<Node>;

/// Per-frame drawing state handed down the tree while visiting.
struct DrawContext {
    Renderer* renderer = nullptr;
    AffineTransform parentToWorld;
    uint8_t parentOpacity = 255;
    Color3B parentColor;
};

/// The base of everything in a scene. Lives in a shared_ptr; a parent owns its children.
class Node : public std::enable_shared_from_this<Node> {
  public:
    /// The names of the life-cycle events given to the event handler.
    static constexpr const char* EVENT_ENTER = "enter";
    static constexpr const char* EVENT_EXIT = "exit";
    static constexpr const char* EVENT_ENTER_TRANSITION_FINISH = "enterTransitionFinish";
    static constexpr const char* EVENT_EXIT_TRANSITION_START = "exitTransitionStart";
    static constexpr const char* EVENT_CLEANUP = "cleanup";

    using EventHandler = std::function<void(const std::string& event)>;
    using TimerCallback = std::function<void(float dt)>;

    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    /// Makes a plain node.
    static NodePtr create();
    /// A short kind name for dumps and widget dispatch ("Node", "Sprite", ...).
    virtual std::string getDescription() const { return "Node"; }
    /// The text this node shows (labels, buttons' titles, number labels), for tools and tests.
    virtual std::string getInspectText() const { return ""; }
    /// The sprite frame name or image file this node shows, for tools and tests.
    virtual std::string getInspectFrame() const { return ""; }

    // --- transform ---
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    /// Anchor point as a fraction of the content size; (0.5, 0.5) is the centre.
    virtual void setAnchorPoint(Vec2 p);
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    /// When set, the node's origin (not its anchor) sits at its position; scenes and layers do this.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setContentSize(Size s);
    Size getContentSize() const { return size_; }
    void setScale(float s) {
        setScaleX(s);
        setScaleY(s);
    }
    void setScale(float sx, float sy) {
        setScaleX(sx);
        setScaleY(sy);
    }
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    /// The x scale; callers of a uniform scale read this.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// Rotation in degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return getWorldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return getNodeToWorldTransform().apply(local); }
    /// Like convertToNodeSpace, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(Vec2 world) const {
        return convertToNodeSpace(world) - getAnchorPointInPoints();
    }
    Vec2 convertToWorldSpaceAR(Vec2 local) const {
        return convertToWorldSpace(local + getAnchorPointInPoints());
    }
    /// The content rectangle's bounding box in the parent's space.
    Rect getBoundingBox() const;

    // --- appearance ---
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    /// Opacity after the ancestors' opacities were multiplied in (cascading is on by default).
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }
    /// Colour after the ancestors' tints were multiplied in, where colour cascading is on.
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- hierarchy ---
    /// Draw order among siblings; ties keep the order in which the children were added.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return zOrder_; }
    void setName(const std::string& n) { name_ = n; }
    const std::string& getName() const { return name_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }

    void addChild(const NodePtr& child);
    void addChild(const NodePtr& child, int zOrder);
    void addChild(const NodePtr& child, int zOrder, int tag);
    void addChild(const NodePtr& child, int zOrder, const std::string& name);
    /// Detaches a child; with cleanup its actions and timers stop and it gets "cleanup".
    void removeChild(const NodePtr& child, bool cleanup = true);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    NodePtr getChildByName(const std::string& name) const;
    NodePtr getChildByTag(int tag) const;
    /// Depth-first search of the whole subtree for the first node with this name.
    NodePtr findDescendantByName(const std::string& name) const;
    const std::vector<NodePtr>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    /// The scene this node is in, or null when it is not attached to one.
    Scene* getScene() const;
    bool isRunning() const { return running_; }

    // --- life cycle ---
    /// One handler receives "enter", "exit", "enterTransitionFinish", "exitTransitionStart", "cleanup".
    void setNodeEventHandler(EventHandler h) { eventHandler_ = std::move(h); }
    /// The node joins a running scene: starts its timers and actions, sends "enter", then its children.
    /// Overrides call the base first. (Named apart from the system's onEnter handlers on purpose.)
    virtual void enter();
    /// The transition that showed the scene ended: sends "enterTransitionFinish", then to the children.
    virtual void enterTransitionDidFinish();
    /// A transition away from the scene starts: the children first, then "exitTransitionStart".
    virtual void exitTransitionDidStart();
    /// The node leaves the running scene: pauses its timers and actions, the children, then "exit".
    virtual void exit();
    /// Stops this node's actions and timers, sends "cleanup", and does the same for every child.
    virtual void cleanup();

    // --- actions ---
    /// Runs an action on this node; returns it (owned by the action manager while it runs).
    Action* runAction(const std::shared_ptr<Action>& action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- timers ---
    /// A repeating timer under a key (interval 0: every frame); repeat is extra runs, -1 forever.
    void schedule(TimerCallback cb, float interval, int repeat, float delay, const std::string& key);
    void schedule(TimerCallback cb, float interval, const std::string& key) {
        schedule(std::move(cb), interval, -1, 0, key);
    }
    void scheduleOnce(TimerCallback cb, float delay, const std::string& key) {
        schedule(std::move(cb), 0, 0, delay, key);
    }
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    /// Calls update(dt) every frame, after the timers.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}

    /// Pauses this node's own actions and timers (not its children's).
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return paused_; }

    // --- physics ---
    /// Attaches a physics body (engine/physics); null takes it off. A replaced body leaves its world
    /// and the new one joins it.
    void setPhysicsBody(const std::shared_ptr<NodeAttachment>& body);
    /// The attached body, or null; returned as the physics module's body type.
    template <class Body = PhysicsBody> Body* getPhysicsBody() const {
        return static_cast<Body*>(physicsBody_.get());
    }

    // --- drawing ---
    /// Draws this node and its children in z-order.
    virtual void visit(DrawContext& ctx);
    /// Draws this node alone with its world transform; overridden by drawable kinds.
    virtual void draw(Renderer& renderer, const AffineTransform& worldTransform, uint8_t opacity,
                      Color3B color) {}
    /// Children in drawing order (sorted lazily).
    const std::vector<NodePtr>& getSortedChildren();
    /// The sequence number of this node in the last traversal for drawing (later draws on top).
    uint64_t getDrawOrder() const { return drawOrder_; }
    void setDrawOrder(uint64_t n) { drawOrder_ = n; }

  protected:
    void dispatchNodeEvent(const char* event);
    void sortChildrenIfNeeded();
    virtual void onTransformChanged() {}

  private:
    void insertChild(const NodePtr& child, int zOrder);
    void detachChild(size_t index, bool cleanup);

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = true, cascadeColor_ = false;
    int zOrder_ = 0;
    uint64_t arrival_ = 0;
    int tag_ = -1;
    std::string name_;
    Node* parent_ = nullptr;
    std::vector<NodePtr> children_;
    std::vector<NodePtr> sorted_;
    bool sortDirty_ = false;
    int walking_ = 0; ///< walks of sorted_ under way (drawing)
    bool running_ = false;
    bool paused_ = false;
    uint64_t drawOrder_ = 0;
    EventHandler eventHandler_;
    std::shared_ptr<NodeAttachment> physicsBody_;
};

} // namespace engine
