// The desktop preference store: one SQLite file, every set committed and synced before it returns.
#pragma once

#include "native/PreferenceStore.h"

#include <map>
#include <mutex>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace native::desktop {

/// Keys and values in a SQLite table. Several processes may use one file at once (each set is one
/// transaction; a busy file is waited for, also while it is opened). Only a file that SQLite finds
/// corrupt or not a database is moved aside to a dated backup, and a fresh store starts. A file that
/// cannot be written (a full disk, a permission, a read-only folder) is left as it is: the values
/// that can be read are read, changes are kept in memory, and saveProblem says why.
class SqlitePreferenceStore : public PreferenceStore {
  public:
    /// Opens or creates the store at this path (its folder must exist). With a reason in
    /// `readOnlyBecause` the file is only read, as one that cannot be written, and saveProblem says why.
    explicit SqlitePreferenceStore(std::string path, const std::string& readOnlyBecause = "");
    ~SqlitePreferenceStore() override;

    std::string getStringForKey(const std::string& key) override;
    void setStringForKey(const std::string& key, const std::string& value) override;
    std::map<std::string, std::string> entries() override;
    /// Copies the write-ahead log into the main file.
    void flush() override;
    /// Closes the file; the values stay readable and later sets are kept in memory.
    void close() override;
    /// Why changes do not reach the file: it could not be opened for writing, or the last sets failed
    /// (a later set that succeeds saves those too and clears it).
    std::string saveProblem() const override;

    const std::string& getPath() const { return path_; }
    /// Where a bad file was moved to when the store opened (empty when none was).
    const std::string& getBackupPath() const { return backup_; }
    /// True while the values go to the file.
    bool isPersistent() const { return db_ != nullptr; }
    /// The journal mode in use ("wal" normally).
    const std::string& getJournalMode() const { return journalMode_; }

  private:
    enum class OpenResult { Ok, BadFile, Failed };
    /// One try; `code` is SQLite's code of a failure.
    OpenResult open(std::string& why, int& code);
    /// Tries again while another process holds the file, up to the busy time-out.
    OpenResult openRetrying(std::string& why);
    /// Fills the memory from a file that cannot be opened for writing; the number of values read.
    size_t readWhatCanBeRead();
    /// Writes one value; false when the file did not take it.
    bool save(const std::string& key, const std::string& value);
    void closeDb();
    bool moveAside(const std::string& why);

    std::string path_;
    std::string backup_;
    std::string journalMode_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    mutable std::mutex mutex_;
    /// What this process last read or wrote, so that a failing disk never loses a value for the run.
    std::map<std::string, std::string> memory_;
    /// Keys set while the file did not take writes.
    std::set<std::string> unsaved_;
    std::string problem_;
};

} // namespace native::desktop
