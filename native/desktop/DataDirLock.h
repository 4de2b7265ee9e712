// One running copy of the game per data folder: an exclusive flock on a lock file in the folder.
#pragma once

#include <string>

namespace native::desktop {

/// Holds the data folder for this process while it lives. The lock goes with the process, also when
/// it is killed, and no child process inherits it.
class DataDirLock {
  public:
    /// The name of the lock file in the data folder.
    static constexpr const char* FILE_NAME = "pippalo.lock";
    enum class State {
        Held,        ///< this process holds the folder
        HeldByOther, ///< another process holds it
        Unavailable, ///< no lock file can be made or opened (see error())
    };

    /// Tries to take the lock of the folder, without waiting.
    explicit DataDirLock(const std::string& dir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    State state() const { return state_; }
    /// Why the lock is unavailable, or the process id that holds it (as written in the file).
    const std::string& error() const { return error_; }
    /// The file descriptor while held, else -1 (for tests).
    int fd() const { return fd_; }

  private:
    State state_ = State::Unavailable;
    std::string error_;
    int fd_ = -1;
};

} // namespace native::desktop
