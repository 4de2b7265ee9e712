// Timers advance by whole elapsed time and keep their surplus, so a repeating timer never drifts.
#include "engine/core/Scheduler.h"

#include "engine/base/CallbackGuard.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

// Advances time-driven work once per frame: global timers first, then the timers, update() calls
// and actions of each node. Each node with work gets a Target, owned by targets_ and listed as a
// raw pointer in targetOrder_, which fixes the running order. Removal during a frame only marks a
// timer cancelled, empties an action slot or flags a target dead, because update() walks these
// lists by index. compact() later erases what was marked, at the start or end of a frame or
// straight after a change made between frames.
struct Scheduler::Timer {
    Handle handle = 0;
    std::string key;
    Callback cb;
    double interval = 0;
    // Replaces the interval for the first run only; at 0 the first run waits one interval like the
    // others.
    double delay = 0;
    int repeatsLeft = REPEAT_FOREVER; // runs left after the next one
    double elapsed = 0;
    bool first = true;
    // Set instead of erasing the timer, so list positions hold until compact().
    bool cancelled = false;
};

struct Scheduler::Target {
    Node* node = nullptr;
    bool paused = false;
    // Set by removeTarget(); lookups treat a dead entry as absent, and it stays allocated until
    // compact() because targetOrder_ still points at it.
    bool dead = false;
    bool wantsUpdate = false;
    std::vector<std::shared_ptr<Timer>> timers;
    // A null slot is an action already removed, so every walk over this list must test for null.
    std::vector<ActionPtr> actions;
    // How many timers and actions the current frame runs: those added during it wait for the next.
    size_t timersThisTick = 0;
    size_t actionsThisTick = 0;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// Handles count up from 1 and are not reused, even after clear(), so a stale handle matches no
// later timer. Negative intervals and delays become 0.
Scheduler::Handle Scheduler::schedule(Callback cb, float interval, int repeat, float delay) {
    auto t = std::make_shared<Timer>();
    t->handle = nextHandle_++;
    t->cb = std::move(cb);
    t->interval = std::max(0.f, interval);
    t->delay = std::max(0.f, delay);
    t->repeatsLeft = repeat;
    globals_.push_back(t);
    return t->handle;
}

void Scheduler::unschedule(Handle h) {
    for (auto& t : globals_)
        if (t->handle == h && !t->cancelled) {
            t->cancelled = true;
            needsCompact_ = true;
        }
    if (!ticking_) compact();
}

bool Scheduler::isScheduled(Handle h) const {
    return std::any_of(globals_.begin(), globals_.end(),
                       [h](const auto& t) { return t->handle == h && !t->cancelled; });
}

// Finds the live entry of a node. Without create, a node that is unknown or dead gives null, so
// removals and queries never make entries.
Scheduler::Target* Scheduler::targetFor(Node* node, bool create) {
    auto it = targets_.find(node);
    if (it != targets_.end() && !it->second->dead) return it->second.get();
    if (!create) return nullptr;
    if (it != targets_.end()) {
        // A dead entry of a destroyed node at the same address: the frame loop may still hold it.
        graveyard_.push_back(std::move(it->second));
        // targetOrder_ still lists the old raw pointer, which is why the object moved to the
        // graveyard instead of dying here.
        targets_.erase(it);
    }
    auto t = std::make_unique<Target>();
    t->node = node;
    Target* raw = t.get();
    targets_[node] = std::move(t);
    targetOrder_.push_back(raw);
    return raw;
}

const Scheduler::Target* Scheduler::findTarget(const Node* node) const {
    auto it = targets_.find(node);
    if (it == targets_.end() || it->second->dead) return nullptr;
    return it->second.get();
}

void Scheduler::scheduleForTarget(Node* node, const std::string& key, Callback cb, float interval, int repeat,
                                  float delay) {
    Target* tg = targetFor(node, true);
    for (auto& t : tg->timers)
        if (t->key == key && !t->cancelled) {
            // Rescheduling a key replaces its callback and timing, as a fresh timer would.
            t->cancelled = true;
            needsCompact_ = true;
        }
    auto t = std::make_shared<Timer>();
    t->key = key;
    t->cb = std::move(cb);
    t->interval = std::max(0.f, interval);
    t->delay = std::max(0.f, delay);
    t->repeatsLeft = repeat;
    // Appended past timersThisTick when called during a frame, so the replacement waits for the
    // next frame.
    tg->timers.push_back(t);
    if (!ticking_) compact();
}

void Scheduler::unscheduleForTarget(Node* node, const std::string& key) {
    Target* tg = targetFor(node, false);
    if (!tg) return;
    for (auto& t : tg->timers)
        if (t->key == key) t->cancelled = true;
    needsCompact_ = true;
    if (!ticking_) compact();
}

bool Scheduler::isScheduledForTarget(const Node* node, const std::string& key) const {
    const Target* tg = findTarget(node);
    if (!tg) return false;
    return std::any_of(tg->timers.begin(), tg->timers.end(),
                       [&](const auto& t) { return t->key == key && !t->cancelled; });
}

void Scheduler::unscheduleAllForTarget(Node* node) {
    Target* tg = targetFor(node, false);
    if (!tg) return;
    for (auto& t : tg->timers)
        t->cancelled = true;
    tg->wantsUpdate = false;
    needsCompact_ = true;
    if (!ticking_) compact();
}

void Scheduler::scheduleUpdateForTarget(Node* node) {
    targetFor(node, true)->wantsUpdate = true;
}

void Scheduler::unscheduleUpdateForTarget(Node* node) {
    if (Target* tg = targetFor(node, false)) tg->wantsUpdate = false;
}

void Scheduler::addAction(const ActionPtr& action, Node* node) {
    if (!action || !node) return;
    Target* tg = targetFor(node, true);
    tg->actions.push_back(action);
    action->startWithTarget(node);
}

void Scheduler::removeAction(Action* action) {
    if (!action) return;
    Node* node = action->getTarget();
    Target* tg = node ? targetFor(node, false) : nullptr;
    if (!tg) return;
    // By index: stop() may run code that adds actions to this list.
    for (size_t i = 0; i < tg->actions.size(); ++i)
        if (tg->actions[i].get() == action) {
            // Moving the pointer out empties the slot before stop() runs, so a nested removal of
            // the same action finds nothing and does not stop it twice.
            ActionPtr keep = std::move(tg->actions[i]); // stop() may drop the last other reference
            keep->stop();
            needsCompact_ = true;
        }
    if (!ticking_) compact();
}

void Scheduler::removeAllActionsFromTarget(Node* node) {
    Target* tg = targetFor(node, false);
    if (!tg) return;
    // Slots are emptied in place: the frame loop may be walking this list by index.
    std::vector<ActionPtr> actions;
    actions.reserve(tg->actions.size());
    for (auto& a : tg->actions)
        if (a) actions.push_back(std::move(a));
    // Stopping starts only after the whole list is collected, so an action that stop() adds to
    // this node is kept.
    for (auto& a : actions)
        a->stop();
    needsCompact_ = true;
    if (!ticking_) compact();
}

void Scheduler::removeActionByTag(int tag, Node* node) {
    Target* tg = targetFor(node, false);
    if (!tg) return;
    for (auto& a : tg->actions)
        if (a && a->getTag() == tag) {
            // Removes only the earliest added match. The return right after is required:
            // removeAction() may compact the list this loop is iterating over.
            removeAction(a.get());
            return;
        }
}

void Scheduler::removeAllActionsByTag(int tag, Node* node) {
    Target* tg = targetFor(node, false);
    if (!tg) return;
    for (size_t i = 0; i < tg->actions.size(); ++i)
        if (tg->actions[i] && tg->actions[i]->getTag() == tag) removeAction(tg->actions[i].get());
}

Action* Scheduler::getActionByTag(int tag, const Node* node) const {
    const Target* tg = findTarget(node);
    if (!tg) return nullptr;
    for (auto& a : tg->actions)
        if (a && a->getTag() == tag && !a->isDone()) return a.get();
    return nullptr;
}

size_t Scheduler::getNumberOfRunningActions(const Node* node) const {
    const Target* tg = findTarget(node);
    if (!tg) return 0;
    return std::count_if(tg->actions.begin(), tg->actions.end(),
                         [](const auto& a) { return a && !a->isDone(); });
}

void Scheduler::setTargetPaused(Node* node, bool paused) {
    // Pausing creates an entry so that a node with nothing scheduled yet remembers it; resuming
    // needs none, since a missing entry already counts as not paused.
    if (Target* tg = targetFor(node, paused ? true : false)) tg->paused = paused;
}

bool Scheduler::isTargetPaused(const Node* node) const {
    const Target* tg = findTarget(node);
    return tg && tg->paused;
}

void Scheduler::removeTarget(Node* node) {
    auto it = targets_.find(node);
    if (it == targets_.end()) return;
    Target* tg = it->second.get();
    tg->dead = true;
    // Cleared because the entry can outlive the node until the next sweep.
    tg->node = nullptr;
    for (auto& t : tg->timers)
        t->cancelled = true;
    for (auto& a : tg->actions)
        if (a) a->stop();
    if (!ticking_) {
        // Let go of what the callbacks hold now; the lists themselves are swept at the next frame, so
        // tearing down a tree of N nodes costs N, not N squared.
        tg->timers.clear();
        tg->actions.clear();
    }
    needsCompact_ = true;
}

bool Scheduler::advanceTimer(Timer& t, double dt) {
    // Returns false once the timer has run its last time.
    t.elapsed += dt;
    // Loops to catch up after a long frame: with interval 0.5 and dt 1.2 from zero, it runs twice,
    // passing 0.5 each time, and keeps 0.2 for later.
    for (;;) {
        double wait = t.first && t.delay > 0 ? t.delay : t.interval;
        if (t.elapsed + TIME_EPSILON < wait) return true;
        t.elapsed -= wait;
        // TIME_EPSILON lets a run happen slightly early, which can leave a tiny negative
        // remainder.
        if (t.elapsed < 0) t.elapsed = 0;
        t.first = false;
        Callback cb = t.cb; // the callback may cancel or replace its own timer
        float arg = static_cast<float>(wait > 0 ? wait : dt);
        guarded([&] { cb(arg); });
        if (t.cancelled) return false;
        // Tested before the decrement, so repeat 2 gives three runs: 2 becomes 1, 1 becomes 0, and
        // the third run ends the timer. REPEAT_FOREVER is negative and passes both tests
        // untouched.
        if (t.repeatsLeft == 0) return false;
        if (t.repeatsLeft > 0) --t.repeatsLeft;
        // With a wait of zero the early return above can't trigger, so the loop would never end
        // without this exit.
        if (t.interval <= 0) {
            t.elapsed = 0; // every-frame timers run once a frame
            return true;
        }
    }
}

void Scheduler::update(double dt) {
    // Only the outermost call ends the tick and compacts; a nested update() must not shift lists
    // its caller is still walking.
    bool outer = !ticking_;
    if (outer) compact();
    ticking_ = true;
    // Leave the scheduler consistent even when an error escapes with no handler installed.
    struct Reset {
        Scheduler* s;
        bool outer;
        ~Reset() {
            if (outer) {
                s->ticking_ = false;
                s->compact();
            }
        }
    } reset{this, outer};
    // Moved forward before any callback, so getTime() inside one already includes this frame.
    time_ += dt;
    for (Target* tg : targetOrder_) {
        tg->timersThisTick = tg->timers.size();
        tg->actionsThisTick = tg->actions.size();
    }

    size_t n = globals_.size();
    for (size_t i = 0; i < n; ++i) {
        // A copy of the shared pointer, since a callback that schedules a timer may reallocate
        // globals_.
        auto t = globals_[i];
        if (t->cancelled) continue;
        if (!advanceTimer(*t, dt)) {
            t->cancelled = true;
            needsCompact_ = true;
        }
    }

    // Targets created during this frame are appended after this count and so are skipped by all
    // three passes.
    size_t nt = targetOrder_.size();
    for (size_t i = 0; i < nt; ++i) {
        Target* tg = targetOrder_[i];
        if (tg->dead || tg->paused) continue;
        size_t m = std::min(tg->timersThisTick, tg->timers.size());
        // Rechecked before each timer: a callback that pauses or destroys its node silences the
        // node's remaining timers at once.
        for (size_t j = 0; j < m && !tg->dead && !tg->paused; ++j) {
            auto t = tg->timers[j];
            if (t->cancelled) continue;
            if (!advanceTimer(*t, dt)) {
                t->cancelled = true;
                needsCompact_ = true;
            }
        }
    }
    for (size_t i = 0; i < nt; ++i) {
        Target* tg = targetOrder_[i];
        if (tg->dead || tg->paused || !tg->wantsUpdate || !tg->node) continue;
        Node* node = tg->node;
        guarded([&] { node->update(static_cast<float>(dt)); });
    }
    for (size_t i = 0; i < nt; ++i) {
        Target* tg = targetOrder_[i];
        size_t m = std::min(tg->actionsThisTick, tg->actions.size());
        for (size_t j = 0; j < m && !tg->dead && !tg->paused; ++j) {
            // Holds the action alive in case its own step removes it.
            ActionPtr a = tg->actions[j];
            if (!a) continue;
            guarded([&] { a->step(static_cast<float>(dt)); });
            // The slot is compared again because step() may have removed the action, which then
            // has already been stopped.
            if (a->isDone() && j < tg->actions.size() && tg->actions[j] == a) {
                tg->actions[j].reset();
                a->stop();
                needsCompact_ = true;
            }
        }
    }
}

void Scheduler::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    std::erase_if(globals_, [](const auto& t) { return t->cancelled; });
    std::vector<Target*> order;
    order.reserve(targetOrder_.size());
    // Must come before the erasing below, as it reads the dead flag through raw pointers to
    // entries that targets_ or the graveyard still own.
    for (Target* tg : targetOrder_) {
        std::erase_if(tg->timers, [](const auto& t) { return t->cancelled; });
        std::erase_if(tg->actions, [](const auto& a) { return !a; });
        if (!tg->dead) order.push_back(tg);
    }
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (it->second->dead)
            it = targets_.erase(it);
        else
            ++it;
    }
    targetOrder_ = std::move(order);
    graveyard_.clear();
}

// Actions are stopped while their targets still exist, then everything is dropped. No sweep is
// left to do, so the flag is cleared too.
void Scheduler::clear() {
    for (auto& [node, tg] : targets_)
        for (auto& a : tg->actions)
            if (a) a->stop();
    globals_.clear();
    targets_.clear();
    targetOrder_.clear();
    graveyard_.clear();
    needsCompact_ = false;
    time_ = 0;
}

} // namespace engine
