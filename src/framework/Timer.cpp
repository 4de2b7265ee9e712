// Timers ride on the engine scheduler, which keeps the surplus of every interval, so a repeating call
// never drifts; Timer listeners keep their own surplus the same way.
#include "src/framework/Timer.h"

#include "engine/core/Director.h"

#include <set>
#include <vector>

namespace {
engine::Scheduler& scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

std::set<Timer*>& liveTimers() {
    static std::set<Timer*> s;
    return s;
}

// Sums of float ticks land a hair below the exact interval; this keeps them on the frame they mean.
constexpr double PASS_EPSILON = 1e-6;
} // namespace

TimerHandle timeout(std::function<void(const Value&)> callback, float delay, Value param) {
    auto handle = std::make_shared<TimerHandle>(0);
    *handle = scheduler().schedule(
        [handle, callback = std::move(callback), param = std::move(param)](float) {
            // Off the scheduler first: the callback may schedule or fail, it never runs twice.
            scheduler().unschedule(*handle);
            if (callback) callback(param);
        },
        delay);
    return *handle;
}

TimerHandle timeout(std::function<void()> callback, float delay) {
    return timeout(
        [callback = std::move(callback)](const Value&) {
            if (callback) callback();
        },
        delay);
}

TimerHandle timeup(std::function<void(float)> callback, float interval) {
    return scheduler().schedule(
        [callback = std::move(callback)](float dt) {
            if (callback) callback(dt);
        },
        interval);
}

void timestop(TimerHandle handle) {
    if (handle) scheduler().unschedule(handle);
}

void stopalltimer() {
    std::set<Timer*> all = std::move(liveTimers());
    liveTimers().clear();
    for (Timer* t : all)
        t->destory();
}

Timer::Timer() {
    liveTimers().insert(this);
    registered_ = true;
}

Timer::~Timer() {
    destory();
}

void Timer::addTimer(const std::string& event, std::optional<double> interval, int times) {
    __timerlisteners[event] = Listener{event, interval.value_or(__interval), times, 0, 0};
}

void Timer::removeTimer(const std::string& event) {
    __timerlisteners.erase(event);
}

void Timer::onTimer(const std::string&) {}

const Timer::Listener* Timer::getTimer(const std::string& event) const {
    auto it = __timerlisteners.find(event);
    return it == __timerlisteners.end() ? nullptr : &it->second;
}

void Timer::loop() {
    if (isRunning() && scheduler().isScheduled(__timehandler)) return;
    __timehandler = timeup([this](float tm) { tick(tm); }, float(__interval));
}

void Timer::stop() {
    if (!__timehandler) return;
    timestop(__timehandler);
    __timehandler = 0;
}

void Timer::destory() {
    stop();
    if (registered_) liveTimers().erase(this);
    registered_ = false;
}

void Timer::tick(double tm) {
    // Visit by name: onTimer may add or remove listeners, this one included.
    std::vector<std::string> names;
    names.reserve(__timerlisteners.size());
    for (auto& [name, l] : __timerlisteners)
        names.push_back(name);
    for (const std::string& name : names) {
        auto it = __timerlisteners.find(name);
        if (it == __timerlisteners.end()) continue;
        Listener& l = it->second;
        l.passtime += tm;
        if (l.passtime + PASS_EPSILON < l.interval) continue;
        l.passtime -= l.interval;
        if (l.times > 0 && ++l.currenttimes >= l.times) __timerlisteners.erase(it);
        onTimer(name);
    }
}
