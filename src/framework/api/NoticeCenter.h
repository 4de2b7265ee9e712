// The framework's global event centre: listeners register for event ids with a priority and a sender
// hands an event with one argument to every one of them, at once or at the next scheduler tick.
#pragma once

#include "engine/core/Scheduler.h"
#include "src/framework/Value.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class IEventListener;

/// Event ids: the numbers of EventType or texts.
using EventId = Value;

/// The highest priority: delivered first.
inline constexpr int MAX_PRORITY = 0;
/// The lowest priority by convention.
inline constexpr int MIN_PRORITY = 10;

/// The event centre; the one instance is reached through the global NoticeCenter.
class EventCenter {
  public:
    /// One registration: who listens, and how early it hears.
    struct Entry {
        IEventListener* listener = nullptr;
        /// Expires when the listener is destroyed, so a stored list never reaches a dead object.
        std::weak_ptr<void> alive;
        int proprity = 5;
    };
    /// A delivery waiting for the next flush.
    struct Delivery {
        std::vector<Entry> channel;
        EventId event;
        Value param;
        bool stopflag = false;
    };

    EventCenter() = default;
    ~EventCenter();
    EventCenter(const EventCenter&) = delete;
    EventCenter& operator=(const EventCenter&) = delete;

    /// Empties the channels and the deferred queue (run once when the framework loads).
    void init();
    /// Delivers event with arg to its listeners in priority order; asyctype defers it to the next tick.
    void sendEvent(const EventId& event, const Value& arg = Value(), bool asyctype = false);
    /// Records or replaces the listener's entry for event at that priority.
    void addListener(const EventId& event, IEventListener* listener, int proprity);
    /// Removes the listener's entry for event; warns when the event has a channel but no such entry.
    void removeListener(const EventId& event, IEventListener* listener);
    /// Holds back everything sent until awake; sleeping again while asleep drops the held deliveries.
    void sleep();
    /// Wakes the centre and delivers everything held back before returning.
    void awake();
    /// Empties every channel and the deferred queue and cancels a pending flush; sleep is kept.
    void reset();
    /// Without an event: cancels the pending flush and empties the queue. With one: the queued
    /// deliveries of that event are skipped.
    void stopAsycDispatch();
    void stopAsycDispatch(const EventId& event);

    /// True while asleep.
    bool isSleeping() const { return sleepflag_; }
    /// Deliveries waiting in the deferred queue.
    size_t queuedCount() const { return asycchannels_.size(); }
    /// True while a flush is scheduled.
    bool hasPendingFlush() const;
    /// Number of listeners registered for event.
    size_t listenerCount(const EventId& event) const;

  private:
    void deliver(const std::vector<Entry>& entries, const EventId& event, const Value& arg);
    void scheduleFlush();
    void cancelFlush();
    void flush();

    std::map<EventId, std::map<int, Entry>> channel_;
    std::deque<Delivery> asycchannels_;
    bool sleepflag_ = false;
    engine::Scheduler::Handle asycTimehandler_ = 0;
};

/// The global event centre.
extern EventCenter* const NoticeCenter;

/// Sets up the event centre as the framework load does: empty and awake.
void initNoticeCenter();

/// The listener mix-in: derive from it, override handlerEvent, and register with addEvent.
class IEventListener {
  public:
    IEventListener();
    /// Unregisters everything, so the centre never calls a destroyed listener.
    virtual ~IEventListener();
    IEventListener(const IEventListener&) = delete;
    IEventListener& operator=(const IEventListener&) = delete;

    /// Makes the target an active listener with the default priority 5; returns it.
    template <class T> static T* extend(T* target) {
        target->activity_ = true;
        target->priority_ = 5;
        return target;
    }

    /// Registers for event at proprity (the default priority when none); again only changes it.
    void addEvent(const EventId& event, std::optional<int> proprity = std::nullopt);
    /// Unregisters from event; nothing when not registered.
    void removeEvent(const EventId& event);
    /// Receives a delivery; does nothing unless overridden.
    virtual void handlerEvent(const EventId& event, const Value& arg);
    /// The priority of later registrations.
    void setPriority(int value) { priority_ = value; }
    /// Switches deliveries on or off.
    void setActivity(bool value = true) { activity_ = value; }
    /// Stops every delivery, also the queued ones, and unregisters from every event; stays inactive
    /// until setActivity.
    void removeAllEvent();

    bool isActive() const { return activity_; }
    /// The listener's number (0 before its first registration).
    int getListenerId() const { return listenerid_; }
    /// True when registered for event.
    bool listensTo(const EventId& event) const { return events_.count(event) > 0; }
    /// Token that expires with the listener.
    std::weak_ptr<void> aliveToken() const { return alive_; }

  protected:
    bool activity_ = true;
    int priority_ = 5;
    std::set<EventId> events_;
    int listenerid_ = 0;

  private:
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
