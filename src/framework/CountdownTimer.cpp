// Each countdown is a chain of one-shot node timers, the last one cut short to land on the end.
#include "src/framework/CountdownTimer.h"

#include <algorithm>

namespace {
std::string keyOf(const std::string& name) {
    return "countdown:" + name;
}
} // namespace

// Restarting a name overwrites its entry. An interval of zero or less becomes the whole total,
// giving a single report at the end; a total of zero or less ends on the first timer call.
void CountdownTimer::addCountdown(const std::string& name, double total, double interval, Listener listener) {
    if (interval <= 0) interval = total > 0 ? total : 1;
    countdowns_[name] = Countdown{std::max(0.0, total), interval, std::move(listener)};
    armNext(name);
}

void CountdownTimer::armNext(const std::string& name) {
    auto it = countdowns_.find(name);
    if (it == countdowns_.end()) return;
    // With total 5 and interval 2 the steps are 2, 2 and 1, so the last report lands on the end.
    double step = std::min(it->second.interval, it->second.remaining);
    scheduleOnce(
        [this, name, step](float) {
            auto c = countdowns_.find(name);
            if (c == countdowns_.end()) return;
            c->second.remaining = std::max(0.0, c->second.remaining - step);
            // Repeated subtraction of fractional steps can leave a tiny remainder; the tolerance
            // counts that as ended instead of arming another step.
            bool ended = c->second.remaining <= 1e-9;
            // Copied out because the erase below destroys the entry. The listener runs last, when
            // the map is already up to date, so it may remove or restart this same countdown.
            Listener l = c->second.listener;
            double left = c->second.remaining;
            if (ended)
                countdowns_.erase(c);
            else
                armNext(name);
            if (l) l(name, left, ended);
        },
        float(step), keyOf(name));
}

void CountdownTimer::removeCountdown(const std::string& name) {
    countdowns_.erase(name);
    unschedule(keyOf(name));
}

double CountdownTimer::getRemaining(const std::string& name) const {
    auto it = countdowns_.find(name);
    return it == countdowns_.end() ? 0 : it->second.remaining;
}
