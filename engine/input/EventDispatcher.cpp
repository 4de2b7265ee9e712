// Listeners are ranked at each event by a walk of the running scene in drawing order, so priorities
// always match what the player sees on top.
#include "engine/input/EventDispatcher.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {
// Delivers touches and keys to registered listeners, in an order worked out anew for each event. A
// dispatch copies listeners_ to keep them alive, ordered() filters and sorts them with the ranks
// that rankTree gives the running scene, and the callbacks run from that list. Touches go to
// one-by-one listeners first and, unless swallowed, to all-at-once ones after them. Callbacks may
// remove listeners or dispatch again: removal during a dispatch only marks a listener, and the
// delivery loops skip marked ones.
void rankTree(Node* n, std::unordered_map<const Node*, uint64_t>& rank, uint64_t& counter) {
    const auto& kids = n->getSortedChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
        rankTree(kids[i].get(), rank, counter);
    // Children with negative z are drawn before their parent and the rest after it, so a parent
    // with leaf children at z -1 and 2 gets rank 2, between their 1 and 3.
    rank[n] = ++counter;
    for (; i < kids.size(); ++i)
        rankTree(kids[i].get(), rank, counter);
}
} // namespace

void EventDispatcher::addEventListenerWithSceneGraphPriority(const EventListenerPtr& l, Node* node) {
    if (!l || !node) return;
    l->node_ = node->weak_from_this();
    l->sceneGraph_ = true;
    l->removed_ = false;
    l->order_ = nextOrder_++;
    listeners_.push_back(l);
}

void EventDispatcher::addEventListenerWithFixedPriority(const EventListenerPtr& l, int priority) {
    if (!l || priority == 0) return;
    l->sceneGraph_ = false;
    l->fixedPriority_ = priority;
    l->removed_ = false;
    l->order_ = nextOrder_++;
    listeners_.push_back(l);
}

void EventDispatcher::removeEventListener(const EventListenerPtr& l) {
    removeEventListener(l.get());
}

void EventDispatcher::removeEventListener(EventListener* l) {
    for (auto& x : listeners_)
        if (x.get() == l) x->removed_ = true;
    // During a delivery the entry stays in the vector, marked; the loops test removed_ before each
    // callback.
    if (!dispatching_) std::erase_if(listeners_, [](const auto& x) { return x->removed_; });
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    for (auto& x : listeners_)
        if (x->sceneGraph_ && x->node_.lock().get() == node) x->removed_ = true;
    if (!dispatching_) std::erase_if(listeners_, [](const auto& x) { return x->removed_; });
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& x : listeners_)
        x->removed_ = true;
    if (!dispatching_) listeners_.clear();
}

// Returns raw pointers, so the caller must hold the shared ones while walking the list, as the
// dispatch methods do with keep.
std::vector<EventListener*> EventDispatcher::ordered(bool oneByOne, bool allAtOnce, bool keyboard) {
    std::erase_if(listeners_, [&](const auto& x) {
        return x->removed_ || (x->sceneGraph_ && x->node_.expired() && !dispatching_);
    });
    std::unordered_map<const Node*, uint64_t> rank;
    uint64_t counter = 0;
    // With no running scene the ranks stay empty, which silences node listeners but not
    // fixed-priority ones.
    if (auto* scene = Director::getInstance()->getRunningScene()) rankTree(scene, rank, counter);

    struct Entry {
        EventListener* l;
        int group;   // 0: fixed negative, 1: scene graph, 2: fixed positive
        int64_t key; // smaller first
    };
    std::vector<Entry> es;
    for (auto& sp : listeners_) {
        EventListener* l = sp.get();
        bool kind = (oneByOne && dynamic_cast<EventListenerTouchOneByOne*>(l)) ||
                    (allAtOnce && dynamic_cast<EventListenerTouchAllAtOnce*>(l)) ||
                    (keyboard && dynamic_cast<EventListenerKeyboard*>(l));
        // enabled_ is read only here: disabling a listener from a callback does not take it off a
        // list already built.
        if (!kind || l->removed_ || !l->enabled_) continue;
        if (l->sceneGraph_) {
            auto node = l->node_.lock();
            if (!node || !node->isRunning()) continue;
            auto it = rank.find(node.get());
            if (it == rank.end()) continue;
            // Topmost first; for one node, the listener added last first.
            es.push_back({l, 1, -int64_t(it->second) * 1000000 - int64_t(l->order_ % 1000000)});
        } else {
            // The priority counts in millions and the order term stays below one million, so a
            // tie-break cannot spill into the next priority. Priority -5 with orders 2 and 4 gives
            // -4999998 and -4999996: the earlier one goes first, the reverse of node listeners.
            es.push_back({l, l->fixedPriority_ < 0 ? 0 : 2,
                          int64_t(l->fixedPriority_) * 1000000 + int64_t(l->order_ % 1000000)});
        }
    }
    std::stable_sort(es.begin(), es.end(), [](const Entry& a, const Entry& b) {
        return a.group != b.group ? a.group < b.group : a.key < b.key;
    });
    std::vector<EventListener*> out;
    for (auto& e : es)
        out.push_back(e.l);
    return out;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, Vec2 location) {
    if (observer_ && !cancellingAll_)
        observer_(InputEvent{InputEvent::Kind::Touch, phase, id, location, KeyCode::Unknown, false});
    if (phase == TouchPhase::Began) {
        touches_[id] = Touch(id, location);
    } else {
        auto it = touches_.find(id);
        if (it == touches_.end()) return; // a move or end of a touch we never saw begin
        it->second.moveTo(location);
    }
    // Callbacks get a copy, so a nested dispatch that changes or erases this id in touches_ does
    // not affect the touch they hold.
    Touch touch = touches_[id];
    // Forgotten before delivery, so a callback that calls cancelAllTouches does not cancel this
    // touch again.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) touches_.erase(id);

    ++dispatching_;
    // Keep every listener alive for the whole delivery, whatever the callbacks remove.
    std::vector<EventListenerPtr> keep = listeners_;
    bool swallowed = false;
    for (EventListener* base : ordered(true, false, false)) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(base);
        if (l->removed_) continue;
        if (phase == TouchPhase::Began) {
            bool claimed = l->onTouchBegan ? l->onTouchBegan(touch) : false;
            // A listener removed during its own began callback neither claims nor swallows the
            // touch.
            if (claimed && !l->removed_) {
                l->claimed_.insert(id);
                if (l->swallow_) swallowed = true;
            }
        } else if (l->claimed_.count(id)) {
            if (phase == TouchPhase::Moved) {
                if (l->onTouchMoved) l->onTouchMoved(touch);
            } else {
                l->claimed_.erase(id);
                auto& cb = phase == TouchPhase::Ended ? l->onTouchEnded : l->onTouchCancelled;
                if (cb) cb(touch);
            }
            // Needed in the later phases too: all-at-once listeners keep no claims and would
            // otherwise get moves of a touch whose start was hidden from them.
            if (l->swallow_) swallowed = true;
        }
        if (swallowed) break;
    }
    if (!swallowed) {
        std::vector<Touch*> list{&touch};
        for (EventListener* base : ordered(false, true, false)) {
            auto* l = static_cast<EventListenerTouchAllAtOnce*>(base);
            if (l->removed_) continue;
            auto& cb = phase == TouchPhase::Began   ? l->onTouchesBegan
                       : phase == TouchPhase::Moved ? l->onTouchesMoved
                       : phase == TouchPhase::Ended ? l->onTouchesEnded
                                                    : l->onTouchesCancelled;
            if (cb) cb(list);
        }
    }
    --dispatching_;
    if (!dispatching_) std::erase_if(listeners_, [](const auto& x) { return x->removed_; });
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (observer_) observer_(InputEvent{InputEvent::Kind::Key, TouchPhase::Began, 0, Vec2(), key, pressed});
    ++dispatching_;
    std::vector<EventListenerPtr> keep = listeners_;
    // Keys have no claims or swallowing, so one listener's callback does not stop the key from
    // reaching the next.
    for (EventListener* base : ordered(false, false, true)) {
        auto* l = static_cast<EventListenerKeyboard*>(base);
        if (l->removed_) continue;
        auto& cb = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (cb) cb(key);
    }
    --dispatching_;
    if (!dispatching_) std::erase_if(listeners_, [](const auto& x) { return x->removed_; });
}

void EventDispatcher::cancelAllTouches() {
    // Copied first because dispatchTouch erases from touches_, which would break a loop over the
    // map itself.
    std::vector<std::pair<int, Vec2>> down;
    for (auto& [id, t] : touches_)
        down.push_back({id, t.getLocation()});
    // Only the call that raised the flag lowers it, so a nested cancelAllTouches does not expose
    // the remaining outer cancels to the observer.
    bool outer = !cancellingAll_;
    cancellingAll_ = true;
    for (auto& [id, p] : down)
        dispatchTouch(TouchPhase::Cancelled, id, p);
    if (outer) cancellingAll_ = false;
}

} // namespace engine
