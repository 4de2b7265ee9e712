// A list that fills itself from records one item at a time, with a short fade, refilling the items it
// already has; optionally it asks for more records when pulled past its end and released.
#pragma once

#include "engine/widgets/ListView.h"
#include "src/framework/Value.h"
#include "src/framework/mComponent/ListLoadingItem.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class slowListView;
using slowListViewPtr = std::shared_ptr<slowListView>;

/// The slowly filling list. Item positions count from 1.
class slowListView : public engine::widgets::ListView {
  public:
    /// Seconds between two new items (and the length of their fade).
    static constexpr float LOAD_TIME = 0.1f;
    /// How far the content must be pulled past its end for a release to ask for more.
    static constexpr float PULL_DISTANCE = 100;

    /// What every item node of the list also is.
    class Item {
      public:
        virtual ~Item() = default;
        /// Shows another record in this item.
        virtual void setData(const Value& record) = 0;
        /// The record shown (the list's own copy).
        Value data;
    };
    /// Makes an item node, which is also an Item, for a record.
    using ItemClass = std::function<engine::NodePtr(const Value& record)>;

    /// A list making its items with the item class; animation fades new items in.
    static slowListViewPtr create(ItemClass itemClass, bool animation = true);
    /// A list of items of type T, made by T::create(record).
    template <class T> static slowListViewPtr create(bool animation = true) {
        static_assert(std::is_base_of_v<engine::Node, T> && std::is_base_of_v<Item, T>,
                      "a list item is a node that is also a slowListView::Item");
        return create([](const Value& record) -> engine::NodePtr { return T::create(record); }, animation);
    }

    /// Shows these records (a list): the items there are refilled at once, new ones follow one per
    /// LOAD_TIME, surplus items go at once. A call during a filling pass starts over from the first item.
    void setData(const Value& records);
    /// Removes the item at this position; a position without an item only says so on the console.
    void removeItemByIndex(int position);
    /// Removes the first item showing this record.
    void removeItem(const Value& record);
    /// The first item showing this record, or null.
    engine::NodePtr getItem(const Value& record) const;
    using ListView::getItem;
    using ListView::removeItem;

    /// Puts the hint at the end of the list and calls onLoad when the list is pulled past its end and
    /// released; once until the next setData brings new records. A null hint takes it away.
    void setLoadingItem(const ListLoadingItemPtr& hint, std::function<void()> onLoad);

    /// The records still to be shown.
    Value waitingdatas = Value::array();
    /// True while a filling pass runs.
    bool isload = false;
    /// Makes the items.
    ItemClass classmodel;
    /// The items made so far, in list order.
    std::vector<engine::NodePtr> items;
    /// Whether new items fade in.
    bool animation = true;

  protected:
    void handleRelease(engine::Touch& touch) override;

  private:
    void fill();
    size_t nextPosition_ = 0;
    ListLoadingItemPtr loadingItem_;
    std::function<void()> onLoad_;
    bool loadArmed_ = true;
};
