// The platform's key-value preference store: text values by key, the empty text for an absent key.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace native {

/// Text values by key. A set is on disk when it returns (for stores that have a disk).
class PreferenceStore {
  public:
    virtual ~PreferenceStore() = default;
    /// The installed store (a null store in memory, saving nothing, while none is installed).
    static PreferenceStore* getInstance();
    /// Installs a store (tests install an in-memory one); null drops the current one.
    static void setInstance(std::shared_ptr<PreferenceStore> store);

    /// The stored text of a key, or the empty text when the key was never written.
    virtual std::string getStringForKey(const std::string& key) = 0;
    /// Stores the text under the key, replacing an earlier value.
    virtual void setStringForKey(const std::string& key, const std::string& value) = 0;
    /// Pushes everything to its final place on disk (sets are already durable).
    virtual void flush() {}
    /// Ends the store's use of its file; later calls still answer from memory.
    virtual void close() {}
    /// Every stored key with its value, in key order.
    virtual std::map<std::string, std::string> entries() { return {}; }
    /// Why changes are not being saved (the file cannot be written, no store is installed...); empty
    /// while every set reaches the disk, or for a store that has none.
    virtual std::string saveProblem() const { return {}; }
};

/// A store that lives in memory only: for tests, and the fallback when no file can be used.
class MemoryPreferenceStore : public PreferenceStore {
  public:
    std::string getStringForKey(const std::string& key) override;
    void setStringForKey(const std::string& key, const std::string& value) override;
    std::map<std::string, std::string> entries() override;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> values_;
};

} // namespace native
