// A clipping viewport over an inner container that the player drags, with bounce and inertia.
#pragma once

#include "engine/widgets/Layout.h"

#include <deque>

namespace engine::widgets {

class ScrollView;
using ScrollViewPtr = std::shared_ptr<ScrollView>;

/// A scroll view. Children added through it go into the inner container, whose position is its
/// bottom-left corner in the view: y = 0 shows the content's bottom, y = view height − inner height
/// its top. A new inner size keeps the content's top-left corner where it was.
class ScrollView : public Layout {
  public:
    /// Which ways the content moves.
    enum class Direction { None = 0, Vertical = 1, Horizontal = 2, Both = 3 };
    /// What the listener is told.
    enum class EventType {
        ScrollToTop = 0,
        ScrollToBottom = 1,
        ScrollToLeft = 2,
        ScrollToRight = 3,
        Scrolling = 4,
        BounceTop = 5,
        BounceBottom = 6,
        BounceLeft = 7,
        BounceRight = 8,
        ContainerMoved = 9,
        ScrollingBegan = 10,
        ScrollingEnded = 11,
        AutoscrollEnded = 12,
    };
    using Callback = std::function<void(ScrollView* sender, EventType type)>;

    ScrollView();
    static ScrollViewPtr create();
    WidgetKind getKind() const override { return WidgetKind::ScrollView; }

    virtual void setDirection(Direction d);
    Direction getDirection() const { return direction_; }
    /// The container that holds the content.
    Layout* getInnerContainer() const { return inner_.get(); }
    /// Never smaller than the view; the content's top-left stays in place.
    void setInnerContainerSize(Size s);
    Size getInnerContainerSize() const { return inner_->getContentSize(); }
    /// Moves the content as given (no limits applied).
    void setInnerContainerPosition(Vec2 p);
    Vec2 getInnerContainerPosition() const { return inner_->getPosition(); }
    void setContentSize(Size s) override;

    /// Dragging past an end stretches, then springs back.
    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    /// A flick keeps scrolling and slows down.
    void setInertiaScrollEnabled(bool on) { inertia_ = on; }
    bool isInertiaScrollEnabled() const { return inertia_; }
    /// Told of every scroll event.
    void addEventListener(Callback cb) { callback_ = std::move(cb); }

    /// Moves the content to an end at once.
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    /// 0: top, 100: bottom.
    void jumpToPercentVertical(float percent);
    /// 0: left, 100: right.
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(Vec2 percent);
    /// Scrolls over `time` seconds (attenuated: slowing down towards the end).
    void scrollToTop(float time, bool attenuated = true);
    /// As scrollToTop, to the other ends and to percentages.
    void scrollToBottom(float time, bool attenuated = true);
    void scrollToLeft(float time, bool attenuated = true);
    void scrollToRight(float time, bool attenuated = true);
    void scrollToPercentVertical(float percent, float time, bool attenuated = true);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated = true);
    void scrollToPercentBothDirection(Vec2 percent, float time, bool attenuated = true);
    /// Moves the content to an inner position over time (clamped to the limits).
    void scrollToPosition(Vec2 innerPosition, float time, bool attenuated = true);
    void stopAutoScroll();
    bool isAutoScrolling() const { return motion_ != Motion::None; }
    /// A finger is dragging the content.
    bool isDragging() const { return dragging_; }

    // Children go into the inner container.
    void addChild(const NodePtr& child);
    void addChild(const NodePtr& child, int zOrder);
    void addChild(const NodePtr& child, int zOrder, int tag);
    void addChild(const NodePtr& child, int zOrder, const std::string& name);
    /// Removes the content (the inner container stays).
    void removeAllChildren(bool cleanup = true);

    /// Own touches and those passed up by widgets inside drive the scrolling.
    bool onTouchBegan(Touch& touch) override;
    void onTouchMoved(Touch& touch) override;
    void onTouchEnded(Touch& touch) override;
    void onTouchCancelled(Touch& touch) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch& touch) override;
    void update(float dt) override;
    void cleanup() override;

    /// A drag this far (points) from where it began takes the touch from the widget under it.
    static constexpr float CHILD_FOCUS_CANCEL_OFFSET = 5;

  protected:
    virtual void handlePress(Touch& touch);
    virtual void handleMove(Touch& touch);
    virtual void handleRelease(Touch& touch);
    /// The inner position limits: x in [minX, 0], y in [minY, 0].
    float minX() const;
    float minY() const;
    Vec2 clampToLimits(Vec2 p) const;
    /// Moves the content by a delta from a drag (with resistance past the limits when bouncing).
    void dragBy(Vec2 delta);
    void emit(EventType t);
    void startMotion();
    /// The finger's speed over the last tenth of a second, in points per second (local space).
    Vec2 releaseVelocity() const;
    Vec2 localDelta(const Touch& touch) const;
    Vec2 touchStartLocal_;

  private:
    void emitBoundaries(Vec2 before, Vec2 after);
    enum class Motion { None, Inertia, Auto };
    LayoutPtr inner_;
    Direction direction_ = Direction::Vertical;
    bool bounce_ = false;
    bool inertia_ = true;
    bool dragging_ = false;
    bool pressed_ = false;
    Callback callback_;
    Motion motion_ = Motion::None;
    Vec2 velocity_;
    Vec2 autoFrom_, autoTo_;
    float autoTime_ = 0, autoElapsed_ = 0;
    bool autoAttenuated_ = true;
    bool autoIsBounce_ = false;
    std::deque<std::pair<double, Vec2>> moves_;
    double pressTime_ = 0;
};

} // namespace engine::widgets
