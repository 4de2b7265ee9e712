// A container of named countdowns: each fires its listener every interval and once more at its end.
#pragma once

#include "engine/scene/Node.h"

#include <functional>
#include <map>
#include <string>

/// Named countdowns that run on the node's timers and end with it.
class CountdownTimer : public engine::Node {
  public:
    /// Called with the countdown's name, the seconds left, and whether it has ended.
    using Listener = std::function<void(const std::string& name, double remaining, bool ended)>;
    static std::shared_ptr<CountdownTimer> create() { return std::make_shared<CountdownTimer>(); }
    /// Starts (or restarts) a countdown of `total` seconds reporting every `interval` seconds.
    void addCountdown(const std::string& name, double total, double interval, Listener listener);
    void removeCountdown(const std::string& name);
    bool hasCountdown(const std::string& name) const { return countdowns_.count(name) > 0; }
    /// Seconds left of a countdown (0 when unknown).
    double getRemaining(const std::string& name) const;

  private:
    void armNext(const std::string& name);
    struct Countdown {
        double remaining;
        double interval;
        Listener listener;
    };
    std::map<std::string, Countdown> countdowns_;
};
