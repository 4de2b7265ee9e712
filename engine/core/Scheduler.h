// The frame scheduler: global timers, per-node timers, per-frame updates and the actions of nodes.
#pragma once

#include "engine/core/Action.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

/// Runs everything time-driven once per frame, in a fixed order: global timers, node timers,
/// per-frame updates, actions. Adding or cancelling from inside a callback is safe; what is added
/// during a frame first runs on the next one.
class Scheduler {
  public:
    using Handle = uint64_t;
    using Callback = std::function<void(float dt)>;
    static constexpr int REPEAT_FOREVER = -1;

    Scheduler();
    ~Scheduler();

    /// A global timer; interval 0 means every frame; repeat counts the runs after the first
    /// (REPEAT_FOREVER for no end); delay is the wait before the first run (0: one interval).
    Handle schedule(Callback cb, float interval, int repeat = REPEAT_FOREVER, float delay = 0);
    /// A global call once after delay seconds.
    Handle scheduleOnce(Callback cb, float delay) { return schedule(std::move(cb), 0, 0, delay); }
    void unschedule(Handle h);
    bool isScheduled(Handle h) const;

    // Per-node timers, keyed by name; they pause with the node and end with it.
    void scheduleForTarget(Node* target, const std::string& key, Callback cb, float interval, int repeat,
                           float delay);
    void unscheduleForTarget(Node* target, const std::string& key);
    bool isScheduledForTarget(const Node* target, const std::string& key) const;
    void unscheduleAllForTarget(Node* target);
    void scheduleUpdateForTarget(Node* target);
    void unscheduleUpdateForTarget(Node* target);

    // Actions of nodes.
    void addAction(const ActionPtr& action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActions(const Node* target) const;

    /// A paused target keeps its timers and actions but does not advance them.
    void setTargetPaused(Node* target, bool paused);
    bool isTargetPaused(const Node* target) const;
    /// Forgets everything about a node (it is being destroyed).
    void removeTarget(Node* target);

    /// Advances every unpaused timer and action by dt seconds.
    void update(double dt);
    /// Total time the scheduler has advanced.
    double getTime() const { return time_; }
    /// Drops every global timer and every target (used when the engine is reset).
    void clear();

  private:
    struct Timer;
    struct Target;
    Target* targetFor(Node* target, bool create);
    const Target* findTarget(const Node* target) const;
    bool advanceTimer(Timer& t, double dt);
    void compact();

    std::vector<std::shared_ptr<Timer>> globals_;
    std::unordered_map<const Node*, std::unique_ptr<Target>> targets_;
    std::vector<Target*> targetOrder_;
    std::vector<std::unique_ptr<Target>> graveyard_;
    Handle nextHandle_ = 1;
    double time_ = 0;
    bool ticking_ = false;
    bool needsCompact_ = false;
};

} // namespace engine
