// The pools own their objects through shared pointers: a pooled node survives leaving the scene graph.
#include "src/framework/DisplayPools.h"

std::map<std::string, std::map<long, engine::NodePtr>>& DisplayPools::pools() {
    static std::map<std::string, std::map<long, engine::NodePtr>> p;
    return p;
}

void DisplayPools::addPool(const std::string& key, engine::NodePtr displayobj) {
    if (key.empty() || !displayobj) return;
    // The slot number rises across all pools and is not reset, so an entry never overwrites
    // another and the lowest slot in a pool is its oldest object.
    pools()[key][slot_++] = std::move(displayobj);
}

engine::NodePtr DisplayPools::getPool(const std::string& key) {
    auto it = pools().find(key);
    if (it == pools().end() || it->second.empty()) return nullptr;
    auto first = it->second.begin();
    // Moved out before the erase, so the reference reaches the caller without being dropped;
    // objects leave in the order they came in.
    engine::NodePtr obj = std::move(first->second);
    it->second.erase(first);
    return obj;
}

void DisplayPools::removePool(const std::string& key) {
    auto it = pools().find(key);
    // Only the contents go: the key stays with an empty map, which getPool and count treat like a
    // missing pool.
    if (it != pools().end()) it->second.clear();
}

void DisplayPools::clearPool() {
    pools().clear();
}

size_t DisplayPools::count(const std::string& key) {
    auto it = pools().find(key);
    return it == pools().end() ? 0 : it->second.size();
}
