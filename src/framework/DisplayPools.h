// A keyed cache that keeps display objects alive off-screen for reuse.
#pragma once

#include "engine/scene/Node.h"

#include <map>
#include <string>

/// Pools of display objects by key (normally the objects' class name). The pools hold a reference
/// to every object they store and never empty themselves.
class DisplayPools {
  public:
    /// Stores the object in the pool of key; nothing when either is missing.
    static void addPool(const std::string& key, engine::NodePtr displayobj);
    /// Takes one object out of the pool of key (its reference passes to the caller); null when the
    /// pool is missing or empty.
    static engine::NodePtr getPool(const std::string& key);
    /// Releases every object of that pool and leaves it empty.
    static void removePool(const std::string& key);
    /// Releases every object of every pool and drops the pools.
    static void clearPool();
    /// Objects now in the pool of key.
    static size_t count(const std::string& key);

  private:
    static std::map<std::string, std::map<long, engine::NodePtr>>& pools();
    static inline long slot_ = 1;
};
