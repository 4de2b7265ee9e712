// List view layout: items stacked from the top (or the left) with a margin, aligned by gravity.
#include "engine/widgets/ListView.h"

#include "engine/base/CallbackGuard.h"

#include <algorithm>
#include <cmath>

namespace engine::widgets {

// Stacks items along one axis of a scroll view's inner container and remembers which item was last
// touched. items_ holds the order, while the inner container holds the same nodes as children.
// Changes to the list, direction, gravity, margin or view size end in doLayout, which resizes the
// container to the total extent and places the items again. For touches, interceptTouchEvent
// climbs from the touched widget to the item around it, records the index and calls the listener.
ListView::ListView() {
    ScrollView::setDirection(Direction::Vertical);
}

ListViewPtr ListView::create() {
    return std::make_shared<ListView>();
}

void ListView::setDirection(Direction d) {
    ScrollView::setDirection(d == Direction::Horizontal ? Direction::Horizontal : Direction::Vertical);
    // The enum keeps the values for vertical lists at 0 to 2 and those for horizontal lists at 3
    // to 5, so one comparison shows whether the gravity fits the new direction. Left (0) becomes
    // CenterVertical when the list turns horizontal.
    if (d == Direction::Horizontal && gravity_ <= Gravity::CenterHorizontal)
        gravity_ = Gravity::CenterVertical;
    if (d != Direction::Horizontal && gravity_ >= Gravity::Top) gravity_ = Gravity::CenterHorizontal;
    doLayout();
}

void ListView::setGravity(Gravity g) {
    gravity_ = g;
    doLayout();
}

void ListView::setItemsMargin(float m) {
    margin_ = m;
    doLayout();
}

void ListView::pushBackCustomItem(const NodePtr& item) {
    insertCustomItem(item, items_.size());
}

void ListView::insertCustomItem(const NodePtr& item, size_t index) {
    if (!item || std::find(items_.begin(), items_.end(), item) != items_.end()) return;
    index = std::min(index, items_.size());
    items_.insert(items_.begin() + long(index), item);
    getInnerContainer()->addChild(item);
    doLayout();
}

bool ListView::removeItem(size_t index) {
    if (index >= items_.size()) return false;
    // This copy keeps the node alive after the erase, since removeFromParent is still to be called
    // on it.
    NodePtr item = items_[index];
    items_.erase(items_.begin() + long(index));
    // The selection follows its item: with 3 selected, removing index 1 makes it 2.
    if (selected_ == long(index))
        selected_ = -1;
    else if (selected_ > long(index))
        --selected_;
    item->removeFromParent(true);
    doLayout();
    return true;
}

void ListView::removeLastItem() {
    if (!items_.empty()) removeItem(items_.size() - 1);
}

void ListView::removeAllItems() {
    // The list is already empty while the nodes are detached. A moved-from vector is only sure to
    // be valid, not empty, hence the clear().
    auto old = std::move(items_);
    items_.clear();
    selected_ = -1;
    for (auto& i : old)
        i->removeFromParent(true);
    doLayout();
}

NodePtr ListView::getItem(size_t index) const {
    return index < items_.size() ? items_[index] : nullptr;
}

long ListView::getIndex(const Node* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return long(i);
    return -1;
}

void ListView::setContentSize(Size s) {
    ScrollView::setContentSize(s);
    doLayout();
}

void ListView::doLayout() {
    // Items taken out of the list behind its back are forgotten.
    std::erase_if(items_, [this](const NodePtr& n) { return n->getParent() != getInnerContainer(); });
    Size view = getContentSize();
    bool horizontal = getDirection() == Direction::Horizontal;
    auto extent = [](const NodePtr& n) {
        Size s = n->getContentSize();
        // A mirrored item has a negative scale but still takes up positive space.
        return Size(s.width * std::fabs(n->getScaleX()), s.height * std::fabs(n->getScaleY()));
    };
    float total = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        Size e = extent(items_[i]);
        // The margin goes between items only: three items of 50 with a margin of 10 make 170.
        total += (horizontal ? e.width : e.height) + (i ? margin_ : 0);
    }
    if (horizontal)
        setInnerContainerSize(Size(total, view.height));
    else
        setInnerContainerSize(Size(view.width, total));
    Size inner = getInnerContainerSize();
    float cursor = horizontal ? 0 : inner.height;
    for (auto& item : items_) {
        Size e = extent(item);
        Vec2 a = item->getAnchorPoint();
        Vec2 p;
        if (horizontal) {
            p.x = cursor + a.x * e.width;
            cursor += e.width + margin_;
            switch (gravity_) {
            case Gravity::Top:
                p.y = inner.height - (1 - a.y) * e.height;
                break;
            case Gravity::Bottom:
                p.y = a.y * e.height;
                break;
            default:
                p.y = inner.height / 2 + (a.y - 0.5f) * e.height;
                break;
            }
        } else {
            // y grows upward, so a vertical list is filled from the top down. With an inner height
            // of 170, a first item of 50 spans 120 to 170, a centre anchor puts it at 145, and a
            // margin of 10 leaves the cursor at 110.
            cursor -= e.height;
            p.y = cursor + a.y * e.height;
            cursor -= margin_;
            switch (gravity_) {
            case Gravity::Left:
                p.x = a.x * e.width;
                break;
            case Gravity::Right:
                p.x = inner.width - (1 - a.x) * e.width;
                break;
            default:
                p.x = inner.width / 2 + (a.x - 0.5f) * e.width;
                break;
            }
        }
        item->setPosition(p);
    }
}

void ListView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch& touch) {
    ScrollView::interceptTouchEvent(type, sender, touch);
    if (type != TouchEventType::Began && type != TouchEventType::Ended) return;
    // The item the touched widget belongs to.
    for (Node* n = sender; n && n != this; n = n->getParent()) {
        if (n->getParent() != getInnerContainer()) continue;
        long idx = getIndex(n);
        if (idx < 0) break;
        selected_ = idx;
        // The copied callback and the shared pointer below let the listener replace itself or drop
        // the last other reference to the list during the call.
        auto cb = itemCallback_;
        auto t =
            type == TouchEventType::Began ? EventType::OnSelectedItemStart : EventType::OnSelectedItemEnd;
        if (cb) {
            auto keep = shared_from_this();
            guarded([&] { cb(this, t); });
        }
        break;
    }
}

} // namespace engine::widgets
