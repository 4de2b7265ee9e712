// A scroll view that lays its items out one after another, top to bottom or left to right.
#pragma once

#include "engine/widgets/ScrollView.h"

#include <vector>

namespace engine::widgets {

class ListView;
using ListViewPtr = std::shared_ptr<ListView>;

/// A list. Items keep their own sizes and are laid out again at once after every change of the
/// list (and on refreshView(), after an item changed its size).
class ListView : public ScrollView {
  public:
    /// Where items sit across the list.
    enum class Gravity { Left = 0, Right = 1, CenterHorizontal = 2, Top = 3, Bottom = 4, CenterVertical = 5 };
    /// What the item listener is told: a touch began or ended on an item.
    enum class EventType { OnSelectedItemStart = 0, OnSelectedItemEnd = 1 };
    using ItemCallback = std::function<void(ListView* sender, EventType type)>;

    ListView();
    static ListViewPtr create();
    WidgetKind getKind() const override { return WidgetKind::ListView; }

    /// Vertical or Horizontal (others are taken as Vertical).
    void setDirection(Direction d) override;
    /// Alignment of the items across the list.
    void setGravity(Gravity g);
    Gravity getGravity() const { return gravity_; }
    /// Space between items.
    void setItemsMargin(float m);
    float getItemsMargin() const { return margin_; }

    /// Appends an item (a node already in the list is not added twice).
    void pushBackCustomItem(const NodePtr& item);
    /// Inserts before the item at `index` (at the end when past it).
    void insertCustomItem(const NodePtr& item, size_t index);
    /// Removes the item at `index`; false when there is none.
    bool removeItem(size_t index);
    /// Removes the last item / every item (with clean-up).
    void removeLastItem();
    void removeAllItems();
    /// The item at `index`, or null.
    NodePtr getItem(size_t index) const;
    /// The items in list order.
    const std::vector<NodePtr>& getItems() const { return items_; }
    /// The position of an item, or -1.
    long getIndex(const Node* item) const;
    /// The item last touched, or -1.
    long getCurSelectedIndex() const { return selected_; }
    /// Told when a touch begins or ends on an item.
    void addItemEventListener(ItemCallback cb) { itemCallback_ = std::move(cb); }

    /// Lays the items out again now.
    void doLayout();
    /// Other names of doLayout().
    void refreshView() { doLayout(); }
    void requestDoLayout() { doLayout(); }
    void forceDoLayout() { doLayout(); }

    void setContentSize(Size s) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch& touch) override;

  protected:
    std::vector<NodePtr> items_;

  private:
    Gravity gravity_ = Gravity::CenterHorizontal;
    float margin_ = 0;
    long selected_ = -1;
    ItemCallback itemCallback_;
};

} // namespace engine::widgets
