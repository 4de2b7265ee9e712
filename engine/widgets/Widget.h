// The base of every UI widget: touch handling with phases, hit testing, enabled and bright states,
// and the widget kind the framework dispatches on.
#pragma once

#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class EventListenerTouchOneByOne;
}

namespace engine::widgets {

class Widget;
using WidgetPtr = std::shared_ptr<Widget>;

/// Every kind of widget, so callers can treat each kind without guessing from the type.
enum class WidgetKind {
    Widget,
    Layout,
    ImageView,
    Button,
    CheckBox,
    TextField,
    LoadingBar,
    Text,
    TextAtlas,
    ScrollView,
    ListView,
    PageView,
};
/// The kind's name ("Button", "Text", ...), as getDescription() reports it.
const char* widgetKindName(WidgetKind kind);

/// Touch phases as widgets report them.
enum class TouchEventType { Began = 0, Moved = 1, Ended = 2, Canceled = 3 };

/// A UI widget. Takes touches when touch-enabled (swallowing them by default); reports every phase
/// to its touch listener and a touch that ends inside it to its click listener.
class Widget : public Node {
  public:
    using TouchCallback = std::function<void(Widget* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Widget* sender)>;

    Widget();
    ~Widget() override;
    /// A plain widget (an invisible touch area once it has a size and takes touches).
    static WidgetPtr create();
    /// What kind of widget this is.
    virtual WidgetKind getKind() const { return WidgetKind::Widget; }
    std::string getDescription() const override { return widgetKindName(getKind()); }

    /// Whether the widget takes touches at all.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    /// Whether a touch it takes is kept from the widgets and listeners below it (on by default).
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallow_; }
    /// A disabled widget takes no touches and shows its disabled look; a touch it holds is dropped
    /// (no pressed look, no click), as it is when touches are switched off or the widget is hidden.
    virtual void setEnabled(bool enabled);
    void setVisible(bool visible) override;
    bool isEnabled() const { return enabled_; }
    /// Bright off shows the disabled look without changing whether touches are taken.
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    /// The pressed look: on while a touch is held inside, or set by hand (a selected radio button).
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    /// Whether touch phases are passed on to the containers above (scroll views take over drags).
    void setPropagateTouchEvents(bool on) { propagate_ = on; }
    bool isPropagateTouchEvents() const { return propagate_; }

    /// Whether a point in world space falls inside the widget's rectangle, whatever its anchor,
    /// scale and rotation (and those of its ancestors).
    virtual bool hitTest(Vec2 world) const;
    /// Whether every clipping container above lets the point through.
    bool isClippingParentContainsPoint(Vec2 world) const;
    /// Whether the widget and all its ancestors are visible.
    bool isAncestorsVisible() const;
    /// Whether this widget clips its children to its rectangle (layouts with clipping on).
    virtual bool clipsChildren() const { return false; }

    /// Receives every touch phase (began 0, moved 1, ended 2, canceled 3).
    void addTouchEventListener(TouchCallback cb) { touchCallback_ = std::move(cb); }
    /// Receives a touch that ends inside the widget.
    void addClickEventListener(ClickCallback cb) { clickCallback_ = std::move(cb); }
    /// Where the current or last touch began, last moved and ended (world space).
    Vec2 getTouchBeganPosition() const { return touchBegan_; }
    Vec2 getTouchMovePosition() const { return touchMoved_; }
    Vec2 getTouchEndPosition() const { return touchEnded_; }

    /// The first widget of this name anywhere below (depth first), or null.
    WidgetPtr getWidgetByName(const std::string& name) const;
    /// The first node of this name anywhere below, as a given type (null when absent or another type).
    template <class T> std::shared_ptr<T> find(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(findDescendantByName(name));
    }
    /// The size of what the widget draws (its content size by default).
    virtual Size getVirtualRendererSize() const { return getContentSize(); }

    /// Touch handling; public so containers and tests can drive it.
    virtual bool onTouchBegan(Touch& touch);
    /// The further phases of a touch the widget took.
    virtual void onTouchMoved(Touch& touch);
    virtual void onTouchEnded(Touch& touch);
    virtual void onTouchCancelled(Touch& touch);
    /// A touch phase of a widget below, passed up; containers that scroll override it.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch& touch);

    void enter() override;
    void exit() override;

  protected:
    /// The look changed between normal, pressed and disabled.
    virtual void onPressStateChanged() {}
    /// The touch ended inside: the click. Subclasses act here (check boxes toggle).
    virtual void releaseUpEvent();
    virtual void cancelUpEvent();
    void pushDownEvent();
    void moveEvent();
    void propagateTouchEvent(TouchEventType type, Widget* sender, Touch& touch);
    /// The closest widget above this one.
    Widget* getWidgetParent() const;
    /// Enabled, bright and not highlighted: the look to draw (0 normal, 1 pressed, 2 disabled).
    int lookState() const;

  private:
    void updateListener();
    /// Ends the touch in progress without a click.
    void abandonTouch();
    std::shared_ptr<EventListenerTouchOneByOne> listener_;
    bool listenerAdded_ = false;
    bool touchEnabled_ = false;
    bool swallow_ = true;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool touching_ = false;
    bool propagate_ = true;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
};

} // namespace engine::widgets
