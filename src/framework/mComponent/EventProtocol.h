// The event mix-in: an object's own table of callbacks by event name.
#pragma once

#include "src/framework/Value.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

/// What a dispatch hands every callback: the event's name and whatever the sender adds.
struct Event {
    std::string name;
    Value data;
};

/// A base that gives an object listeners by event name. Listeners stay for the object's whole life.
class EventProtocol {
  public:
    using Listener = std::function<void(const Event&)>;
    virtual ~EventProtocol() = default;

    /// Adds a callback for the event name; several may share a name and run in the order added.
    void addEventListener(const std::string& name, Listener listener) {
        listeners_[name].push_back(std::move(listener));
    }
    /// Calls every callback registered under event.name on this object.
    void dispatchEvent(const Event& event) {
        auto it = listeners_.find(event.name);
        if (it == listeners_.end()) return;
        // A callback may add listeners while this runs: walk a copy.
        std::vector<Listener> now = it->second;
        for (auto& l : now)
            l(event);
    }
    /// The number of callbacks registered under a name.
    size_t listenerCount(const std::string& name) const {
        auto it = listeners_.find(name);
        return it == listeners_.end() ? 0 : it->second.size();
    }

  private:
    std::map<std::string, std::vector<Listener>> listeners_;
};
