// The panel look-up: finds a widget of a panel by name and, the first time, puts its texts in the
// default font and the chosen language.
#pragma once

#include "engine/widgets/Widget.h"

#include <optional>
#include <string>

/// getChild for panels loaded from a panel file.
class UILayerExtend {
  public:
    /// The widget named `name` below `root`, prepared on first use; nothing when there is no such widget
    /// (an error, raised in debug mode).
    static engine::widgets::WidgetPtr getChild(engine::Node* root, const std::optional<std::string>& name);
    /// Typed look-up: the widget as T, or null.
    template <class T> static std::shared_ptr<T> getChildAs(engine::Node* root, const std::string& name) {
        return std::dynamic_pointer_cast<T>(getChild(root, name));
    }

  protected:
    static engine::widgets::WidgetPtr lookUp(const char* className, engine::Node* root,
                                             const std::optional<std::string>& name);
};

/// getChild for single widgets: the same operation, reporting under its own class name.
class UIWidgetExtend : public UILayerExtend {
  public:
    static engine::widgets::WidgetPtr getChild(engine::Node* root, const std::optional<std::string>& name);
    template <class T> static std::shared_ptr<T> getChildAs(engine::Node* root, const std::string& name) {
        return std::dynamic_pointer_cast<T>(getChild(root, name));
    }
};
