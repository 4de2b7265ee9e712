// The in-memory log: every record since start-up, in the order logged, kept per level, with one
// listener that follows new records live (the debug panel).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

/// One logged line and its level (1 note, 2 warning, 3 error).
struct LogRecord {
    std::string msg;
    int priority = 1;
};

/// A record as the cache shares it: the same object stands in the all-levels list and its level's list.
using LogRecordPtr = std::shared_ptr<const LogRecord>;

/// Four lists of records: level 0 holds every record, levels 1 to 3 their own. No size limit; only
/// clear() empties it. Single-threaded: the listener runs inside pushlog.
class LogCache {
  public:
    using Listener = std::function<void(const LogRecordPtr& record)>;

    /// The one cache of the process.
    static LogCache& getInstance();

    /// Appends a record to the level-0 list and to its level's list, then tells the listener.
    /// Throws std::invalid_argument for a level other than 1, 2 or 3.
    void pushlog(const std::string& msg, int priority);
    /// Empties all four lists.
    void clear();
    /// The list of a level; 0 gives every record, an unknown level an empty list.
    const std::vector<LogRecordPtr>& getCache(int type = 0) const;
    /// Sets the one listener; an empty one removes it.
    void addListener(Listener listener = {});

  private:
    std::vector<LogRecordPtr> lists_[4];
    Listener listener_;
};
