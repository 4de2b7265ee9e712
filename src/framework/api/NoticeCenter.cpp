// Deliveries walk a copy of the channel taken when the event is sent, and each listener is checked
// again right before its call, so listeners may register or leave while a delivery runs.
#include "src/framework/api/NoticeCenter.h"

#include "engine/core/Director.h"
#include "src/framework/debug/debug.h"

#include <algorithm>

namespace {
int g_nextListenerId = 1;

std::string idText(const EventId& id) {
    return id.is_string() ? id.get<std::string>() : id.dump();
}

engine::Scheduler& noticeScheduler() {
    return engine::Director::getInstance()->getScheduler();
}
} // namespace

EventCenter* const NoticeCenter = [] {
    static EventCenter centre;
    return &centre;
}();

void initNoticeCenter() {
    NoticeCenter->reset();
    NoticeCenter->awake();
}

EventCenter::~EventCenter() = default;

void EventCenter::init() {
    channel_.clear();
    asycchannels_.clear();
}

bool EventCenter::hasPendingFlush() const {
    return asycTimehandler_ != 0 && noticeScheduler().isScheduled(asycTimehandler_);
}

size_t EventCenter::listenerCount(const EventId& event) const {
    auto it = channel_.find(event);
    return it == channel_.end() ? 0 : it->second.size();
}

void EventCenter::addListener(const EventId& event, IEventListener* listener, int proprity) {
    if (!listener) return;
    channel_[event][listener->getListenerId()] = Entry{listener, listener->aliveToken(), proprity};
}

void EventCenter::removeListener(const EventId& event, IEventListener* listener) {
    auto it = channel_.find(event);
    if (it == channel_.end() || !listener) return;
    if (it->second.erase(listener->getListenerId()) == 0) {
        ASSERT("<NoticeCenter>:can not remove listener ", DEBUG_WARN);
        return;
    }
    if (it->second.empty()) channel_.erase(it);
}

void EventCenter::sendEvent(const EventId& event, const Value& arg, bool asyctype) {
    auto it = channel_.find(event);
    if (it == channel_.end() || it->second.empty()) return;
    std::vector<Entry> entries;
    entries.reserve(it->second.size());
    for (auto& [id, e] : it->second)
        entries.push_back(e);
    // Stable on listener number, so equal priorities keep one order from run to run.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.proprity < b.proprity; });
    if (asyctype || sleepflag_) {
        scheduleFlush();
        asycchannels_.push_back(Delivery{std::move(entries), event, arg, false});
        return;
    }
    deliver(entries, event, arg);
}

void EventCenter::deliver(const std::vector<Entry>& entries, const EventId& event, const Value& arg) {
    for (const Entry& e : entries) {
        if (e.alive.expired()) continue;
        IEventListener* l = e.listener;
        if (!l->isActive() || !l->listensTo(event)) continue;
        if (DEBUG_TAG) {
            l->handlerEvent(event, arg);
            continue;
        }
        try {
            l->handlerEvent(event, arg);
        } catch (...) {
            // Outside debug mode one failing listener must not cost the others their delivery.
        }
    }
}

void EventCenter::scheduleFlush() {
    if (sleepflag_) return;
    // A handle the scheduler no longer knows (an engine reset) counts as no pending flush.
    if (asycTimehandler_ && noticeScheduler().isScheduled(asycTimehandler_)) return;
    asycTimehandler_ = noticeScheduler().schedule(
        [this](float) {
            cancelFlush();
            flush();
        },
        0, 0);
}

void EventCenter::cancelFlush() {
    if (!asycTimehandler_) return;
    noticeScheduler().unschedule(asycTimehandler_);
    asycTimehandler_ = 0;
}

void EventCenter::flush() {
    if (sleepflag_) return;
    ASSERT("<NoticeCenter>:NoticeCenter luanch asysend @", DEBUG_WARN);
    // Only what is queued now: deliveries queued by handlers wait for the flush they scheduled.
    size_t n = asycchannels_.size();
    // A handler error escaping in debug mode must not strand the rest of this batch.
    struct Rescue {
        EventCenter* c;
        size_t* left;
        ~Rescue() {
            if (*left > 0) c->scheduleFlush();
        }
    } rescue{this, &n};
    while (n > 0 && !asycchannels_.empty() && !sleepflag_) {
        Delivery d = std::move(asycchannels_.front());
        asycchannels_.pop_front();
        --n;
        ASSERT("@ event id : " + idText(d.event), DEBUG_WARN);
        if (!d.stopflag) deliver(d.channel, d.event, d.param);
    }
    n = 0;
}

void EventCenter::sleep() {
    if (sleepflag_) {
        asycchannels_.clear();
        return;
    }
    sleepflag_ = true;
    cancelFlush();
}

void EventCenter::awake() {
    if (!sleepflag_) return;
    sleepflag_ = false;
    flush();
}

void EventCenter::reset() {
    channel_.clear();
    asycchannels_.clear();
    cancelFlush();
}

void EventCenter::stopAsycDispatch() {
    cancelFlush();
    asycchannels_.clear();
}

void EventCenter::stopAsycDispatch(const EventId& event) {
    for (auto& d : asycchannels_)
        if (d.event == event) d.stopflag = true;
}

// --- the listener mix-in ---

IEventListener::IEventListener() = default;

IEventListener::~IEventListener() {
    alive_.reset();
    for (const EventId& e : events_)
        NoticeCenter->removeListener(e, this);
}

void IEventListener::addEvent(const EventId& event, std::optional<int> proprity) {
    if (listenerid_ == 0) listenerid_ = g_nextListenerId++;
    events_.insert(event);
    NoticeCenter->addListener(event, this, proprity.value_or(priority_));
}

void IEventListener::removeEvent(const EventId& event) {
    if (listenerid_ == 0 || !events_.count(event)) return;
    NoticeCenter->removeListener(event, this);
    events_.erase(event);
}

void IEventListener::handlerEvent(const EventId&, const Value&) {}

void IEventListener::removeAllEvent() {
    activity_ = false;
    std::set<EventId> events = std::move(events_);
    events_.clear();
    for (const EventId& e : events)
        NoticeCenter->removeListener(e, this);
}
