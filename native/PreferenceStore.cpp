// The installed preference store and the in-memory store.
#include "native/PreferenceStore.h"

#include "native/desktop/DesktopServices.h"

namespace native {

namespace {
std::mutex g_instanceMutex;
std::shared_ptr<PreferenceStore> g_instance;
} // namespace

PreferenceStore* PreferenceStore::getInstance() {
    std::lock_guard lock(g_instanceMutex);
    if (!g_instance) g_instance = desktop::createDefaultPreferenceStore();
    return g_instance.get();
}

void PreferenceStore::setInstance(std::shared_ptr<PreferenceStore> store) {
    std::lock_guard lock(g_instanceMutex);
    g_instance = std::move(store);
}

std::string MemoryPreferenceStore::getStringForKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

void MemoryPreferenceStore::setStringForKey(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    values_[key] = value;
}

std::map<std::string, std::string> MemoryPreferenceStore::entries() {
    std::lock_guard lock(mutex_);
    return values_;
}

} // namespace native
