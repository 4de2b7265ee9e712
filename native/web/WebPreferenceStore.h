// The SQLite store in a page: its file lives on a folder the browser keeps in IndexedDB, and a change
// is saved once the page has copied the folder there.
#pragma once

#include "native/PreferenceStore.h"

#include <memory>

namespace native::web {

/// Forwards to the SQLite store and asks the page to save the folder after every committed change
/// (the page runs at most one copy at a time and one more after it, so no change waits long). Where
/// the browser keeps nothing (some private modes), saveProblem says so.
class WebPreferenceStore : public PreferenceStore {
  public:
    explicit WebPreferenceStore(std::shared_ptr<PreferenceStore> store);
    std::string getStringForKey(const std::string& key) override;
    void setStringForKey(const std::string& key, const std::string& value) override;
    void flush() override;
    void close() override;
    std::map<std::string, std::string> entries() override;
    std::string saveProblem() const override;

  private:
    std::shared_ptr<PreferenceStore> store_;
};

} // namespace native::web
