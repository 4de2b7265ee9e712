// The filling pass: refills run at once, new items wait LOAD_TIME each on a timed action of the list.
#include "src/framework/mComponent/slowListView.h"

#include "engine/actions/Actions.h"
#include "src/framework/debug/debug.h"

using namespace engine;

namespace {
constexpr int FILL_ACTION_TAG = 0x51f1;
// Item is not derived from the node class, so this casts across the object at run time. It gives
// null for a node that is no Item, and the pointer is only valid while the node lives.
slowListView::Item* asItem(const NodePtr& node) {
    return dynamic_cast<slowListView::Item*>(node.get());
}
} // namespace

slowListViewPtr slowListView::create(ItemClass itemClass, bool animation) {
    auto list = std::make_shared<slowListView>();
    list->classmodel = std::move(itemClass);
    list->animation = animation;
    return list;
}

// Refills, creation and removal all start here. With 3 items and 5 records, the three are refilled
// and a fourth is made within this call, and the fifth follows 0.1 s later. Null or anything that
// is no list counts as no records, which empties the list.
void slowListView::setData(const Value& records) {
    if (!records.is_array() && !records.is_null())
        ASSERT("<slowListView> setData takes a list of records", DEBUG_WARN);
    waitingdatas = records.is_array() ? records : Value::array();
    // New records allow one more request from handleRelease.
    loadArmed_ = true;
    size_t n = waitingdatas.size();
    // Starting over keeps every item in step with the new records; carrying on from where an earlier
    // pass had got to would leave the first items showing the old ones.
    stopActionByTag(FILL_ACTION_TAG);
    // The pending timed step was stopped just above; left running, it would call fill alongside
    // the pass started here and new items would come too fast.
    nextPosition_ = 0;
    while (items.size() > n)
        removeItemByIndex(int(items.size()));
    fill();
}

// One step of the pass. It refills existing items without pausing, but returns after making one
// new item and leaves the rest to a timed action that calls it again. isload therefore stays true
// until one LOAD_TIME after the last new item, when a step finds no records left.
void slowListView::fill() {
    // Item code called below could drop the last outside reference to the list.
    auto keep = shared_from_this();
    while (!waitingdatas.empty()) {
        isload = true;
        Value record = waitingdatas.front();
        waitingdatas.erase(waitingdatas.begin());
        if (nextPosition_ < items.size()) {
            NodePtr node = items[nextPosition_++];
            if (auto* item = asItem(node)) {
                item->setData(record);
                item->data = std::move(record);
            }
            continue;
        }
        NodePtr node = classmodel ? classmodel(record) : nullptr;
        // The record is already taken from the queue, so a failed item is skipped without a wait
        // and leaves no gap in items.
        if (!node || !asItem(node)) {
            ASSERT("<slowListView> the item class made no list item", DEBUG_WARN);
            continue;
        }
        asItem(node)->data = std::move(record);
        if (animation) {
            node->setOpacity(0);
            node->runAction(FadeIn::create(LOAD_TIME));
        }
        // New items go before the hint, which stays last.
        long hintAt = loadingItem_ ? getIndex(loadingItem_.get()) : -1;
        if (hintAt >= 0)
            insertCustomItem(node, size_t(hintAt));
        else
            pushBackCustomItem(node);
        items.push_back(node);
        ++nextPosition_;
        // Weak, so that a waiting step does not keep a discarded list alive.
        std::weak_ptr<slowListView> weak = std::static_pointer_cast<slowListView>(shared_from_this());
        auto next = Sequence::create(DelayTime::create(LOAD_TIME), CallFunc::create([weak] {
                                         if (auto self = weak.lock()) self->fill();
                                     }));
        // The tag is how setData finds and stops this step.
        next->setTag(FILL_ACTION_TAG);
        runAction(next);
        return;
    }
    isload = false;
}

void slowListView::removeItemByIndex(int position) {
    if (position < 1 || size_t(position) > items.size()) {
        consolePrint("----------slowListView:removeItemByIndex --item index is error ");
        return;
    }
    size_t i = size_t(position) - 1;
    NodePtr node = items[i];
    items.erase(items.begin() + long(i));
    // Keeps the pass aimed at the same item: with nextPosition_ at 3, removing position 2 moves
    // the later items down one, so it becomes 2.
    if (i < nextPosition_) --nextPosition_;
    // The node's place is looked up in the list itself, since items leaves out the hint.
    long at = getIndex(node.get());
    if (at >= 0) ListView::removeItem(size_t(at));
}

void slowListView::removeItem(const Value& record) {
    for (size_t i = 0; i < items.size(); ++i) {
        auto* item = asItem(items[i]);
        if (item && item->data == record) {
            removeItemByIndex(int(i) + 1);
            return;
        }
    }
}

NodePtr slowListView::getItem(const Value& record) const {
    for (const auto& node : items) {
        auto* item = asItem(node);
        if (item && item->data == record) return node;
    }
    return nullptr;
}

// Takes the former hint away before adding the new one, so there is at most one, and arms the
// request again. The hint never enters items, so item positions do not count it.
void slowListView::setLoadingItem(const ListLoadingItemPtr& hint, std::function<void()> onLoad) {
    if (loadingItem_) {
        long at = getIndex(loadingItem_.get());
        if (at >= 0) ListView::removeItem(size_t(at));
    }
    loadingItem_ = hint;
    onLoad_ = std::move(onLoad);
    loadArmed_ = true;
    if (!hint) return;
    // Pulling past the end needs the content to follow the finger there.
    setBounceEnabled(true);
    pushBackCustomItem(hint);
}

void slowListView::handleRelease(Touch& touch) {
    // Read before the base class handles the release, so the test uses the position at which the
    // finger let go. Exactly 100 past the end is not enough.
    Vec2 p = getInnerContainerPosition();
    bool pulled =
        getDirection() == Direction::Horizontal ? p.x < minX() - PULL_DISTANCE : p.y > PULL_DISTANCE;
    ListView::handleRelease(touch);
    if (!pulled || !loadingItem_ || !loadArmed_ || !onLoad_) return;
    // Cleared before the callback, because onLoad may call setData directly, and that must leave
    // the request armed.
    loadArmed_ = false;
    auto keep = shared_from_this();
    // A copy, since the callback may call setLoadingItem and replace onLoad_ while it is still
    // running.
    auto onLoad = onLoad_;
    onLoad();
}
