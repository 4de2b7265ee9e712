// The installed preference store, the in-memory store, and the null store that stands in while none
// is installed.
#include "native/PreferenceStore.h"

#include "native/ServiceSlot.h"

namespace native {

namespace {
/// One notice for the whole run, however often the null service is made afresh.
const NullServiceNotice kNoStore{
    "no preference store installed: settings are kept in memory and never saved"};

/// Keeps values in memory for the run, and says once that nothing is saved.
class NullPreferenceStore : public MemoryPreferenceStore {
  public:
    std::string getStringForKey(const std::string& key) override {
        kNoStore.notice();
        return MemoryPreferenceStore::getStringForKey(key);
    }
    void setStringForKey(const std::string& key, const std::string& value) override {
        kNoStore.notice();
        MemoryPreferenceStore::setStringForKey(key, value);
    }
    std::string saveProblem() const override { return "no preference store is installed"; }
};

ServiceSlot<PreferenceStore, NullPreferenceStore>& storeSlot() {
    static ServiceSlot<PreferenceStore, NullPreferenceStore> slot;
    return slot;
}
} // namespace

PreferenceStore* PreferenceStore::getInstance() {
    return storeSlot().get();
}

void PreferenceStore::setInstance(std::shared_ptr<PreferenceStore> store) {
    storeSlot().set(std::move(store));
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
