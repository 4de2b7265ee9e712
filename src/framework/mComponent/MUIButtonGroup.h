// Radio buttons: of a set of buttons exactly one is selected, shown pressed and taking no touches.
#pragma once

#include "engine/scene/Node.h"
#include "engine/widgets/Widget.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MUIButtonGroup;
using MUIButtonGroupPtr = std::shared_ptr<MUIButtonGroup>;

/// A button group. It holds its buttons weakly: a button destroyed elsewhere leaves the group, and its
/// position stays empty. Positions count from 1. A node only so the widget catalogue can make one; it
/// draws nothing and need not be added anywhere.
class MUIButtonGroup : public engine::Node {
  public:
    using Listener = std::function<void(const engine::widgets::WidgetPtr& selected)>;

    /// A group of these buttons, in order (none: an empty group).
    static MUIButtonGroupPtr create(const std::vector<engine::widgets::WidgetPtr>& buttons = {});
    std::string getDescription() const override { return "MUIButtonGroup"; }

    /// Appends a button; a widget that is not a button is reported (an error) and added all the same.
    void addButton(const engine::widgets::WidgetPtr& button);
    /// Selects the button at this position, if there is one, as if it had been touched.
    void setCurrentButtonByIndex(int position);
    /// Selects this member, as if it had been touched; a non-member changes nothing.
    void setCurrentButton(const engine::widgets::WidgetPtr& button);
    /// The selected position, or nothing (also once the selected button is gone).
    std::optional<int> getCurrentIndex() const;
    /// The selected button, or null.
    engine::widgets::WidgetPtr getCurrentButton() const;
    /// The position of a member button, or nothing.
    std::optional<int> groupIndex(const engine::widgets::Widget* button) const;
    /// The one listener, called with each newly selected button.
    void addGroupListener(Listener listener) { _mlistener = std::move(listener); }
    /// Drops the listener and the buttons; the group then ignores their touches.
    void destory();

  private:
    void select(const engine::widgets::WidgetPtr& button, int position);

    std::vector<std::weak_ptr<engine::widgets::Widget>> _buttonlist;
    std::optional<int> _curIndex;
    Listener _mlistener;
};
