// One-shot and repeating calls on the engine's global scheduler, and Timer: named listeners driven by
// one repeating tick.
#pragma once

#include "engine/core/Scheduler.h"
#include "src/framework/Value.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

/// What timeout, timeup and timestop pass around.
using TimerHandle = engine::Scheduler::Handle;

/// Calls callback(param) once, delay seconds from now (0: at the next scheduler tick).
TimerHandle timeout(std::function<void(const Value& param)> callback, float delay = 0, Value param = Value());
/// Calls callback once, delay seconds from now (0: at the next scheduler tick).
TimerHandle timeout(std::function<void()> callback, float delay = 0);
/// Calls callback with the elapsed time every interval seconds (0: every frame).
TimerHandle timeup(std::function<void(float elapsed)> callback, float interval = 0);
/// Cancels the call of that handle; a pending timeout then never runs.
void timestop(TimerHandle handle);
/// Destroys every live Timer (as destory does). Not for ordinary use.
void stopalltimer();

/// Named listeners fired from one repeating tick; subclasses override onTimer.
class Timer {
  public:
    /// One named listener of the tick.
    struct Listener {
        std::string event;
        double interval = 1;
        int times = 0;
        double passtime = 0;
        int currenttimes = 0;
    };

    /// Stopped, no listeners, a 1 s tick; joins the set of live timers.
    Timer();
    /// Stops the tick and leaves the set.
    virtual ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    /// Defines or replaces the listener of event: every interval seconds (default: the tick interval),
    /// times firings (0: without end).
    void addTimer(const std::string& event, std::optional<double> interval = std::nullopt, int times = 0);
    /// Drops the listener of event.
    void removeTimer(const std::string& event);
    /// Called once per firing with the listener's event name.
    virtual void onTimer(const std::string& event);
    /// The tick interval of the next loop (a running tick keeps its own until stop).
    void setInterval(double interval) { __interval = interval; }
    /// Starts the tick; nothing when it already runs.
    void loop();
    /// Cancels the tick.
    void stop();
    /// Stops and leaves the set of live timers.
    void destory();

    /// True while the tick runs.
    bool isRunning() const { return __timehandler != 0; }
    /// The listener of event, or null.
    const Listener* getTimer(const std::string& event) const;

  private:
    void tick(double tm);

    std::map<std::string, Listener> __timerlisteners;
    double __interval = 1;
    TimerHandle __timehandler = 0;
    bool registered_ = false;
};
