// The desktop preference store: one SQLite file, every set committed and synced before it returns.
#pragma once

#include "native/PreferenceStore.h"

#include <map>
#include <mutex>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace native::desktop {

/// Keys and values in a SQLite table. Several processes may use one file at once (each set is one
/// transaction; a busy file is waited for). A file that cannot be read or is corrupt is moved aside
/// to a dated backup and a fresh store starts; when no file can be used at all the store keeps its
/// values in memory for the run.
class SqlitePreferenceStore : public PreferenceStore {
  public:
    /// Opens or creates the store at this path (its folder must exist).
    explicit SqlitePreferenceStore(std::string path);
    ~SqlitePreferenceStore() override;

    std::string getStringForKey(const std::string& key) override;
    void setStringForKey(const std::string& key, const std::string& value) override;
    std::map<std::string, std::string> entries() override;
    /// Copies the write-ahead log into the main file.
    void flush() override;
    /// Closes the file; the values stay readable and later sets are kept in memory.
    void close() override;

    const std::string& getPath() const { return path_; }
    /// Where a bad file was moved to when the store opened (empty when none was).
    const std::string& getBackupPath() const { return backup_; }
    /// True while the values go to the file.
    bool isPersistent() const { return db_ != nullptr; }
    /// The journal mode in use ("wal" normally).
    const std::string& getJournalMode() const { return journalMode_; }

  private:
    enum class OpenResult { Ok, BadFile, Failed };
    OpenResult open(std::string& why);
    void closeDb();
    bool moveAside(const std::string& why);

    std::string path_;
    std::string backup_;
    std::string journalMode_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    std::mutex mutex_;
    /// What this process last read or wrote, so that a failing disk never loses a value for the run.
    std::map<std::string, std::string> memory_;
};

} // namespace native::desktop
