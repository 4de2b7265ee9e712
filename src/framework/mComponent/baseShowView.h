// The base of every pop-up view: a dimmed backdrop over the running scene with a pop-in animation,
// filled by the subclass with its panel, and shrunk away again on close.
#pragma once

#include "engine/widgets/Layout.h"

#include <functional>
#include <memory>
#include <string>

/// A pop-up view. The opener holds it (shared), so it outlives each showing's backdrop; widget
/// callbacks refer to it weakly.
class baseShowView : public std::enable_shared_from_this<baseShowView> {
  public:
    virtual ~baseShowView() = default;
    /// A new, empty view.
    static std::shared_ptr<baseShowView> extend() { return std::make_shared<baseShowView>(); }

    /// Puts a fresh backdrop on the running scene and calls init; nothing without a running scene or
    /// while this view is shown already (a closing view can be shown again). With isTouchClose a touch ending
    /// on the backdrop closes the view and calls onExit. In debug mode the log says "NAME shown" once
    /// the pop-in ends, and "NAME closed" once a close has shrunk it away.
    void show(bool isTouchClose = false);
    /// Shrinks the backdrop away (0.1 s) and removes it with clean-up. Does not call onExit.
    void close();
    /// Builds the content; the base only says so on the console.
    virtual void init();
    /// Called when the backdrop closed the view by touch; the base only says so on the console.
    virtual void onExit();
    /// The class name, as the framework's class mechanism reports it.
    virtual const char* className() const { return "baseShowView"; }

    /// The backdrop of the current showing (empty before the first one).
    engine::widgets::LayoutPtr basepanel;

  protected:
    /// Loads the named panel, adds it to the backdrop centred on the screen, and returns it (null for
    /// an unknown panel).
    engine::widgets::WidgetPtr addPanel(const std::string& panelName);
    /// Looks the widget up by name below root (texts localised once) and calls fn when a touch ends
    /// on it, as long as this view lives. Returns the widget, or null when the panel lacks it.
    engine::widgets::WidgetPtr onTouchEnded(engine::Node* root, const std::string& name,
                                            std::function<void()> fn);
    /// A weak handle of this view for callbacks.
    template <class T> std::weak_ptr<T> weakSelf() {
        return std::weak_ptr<T>(std::static_pointer_cast<T>(shared_from_this()));
    }

  private:
    bool closing_ = false;
};
