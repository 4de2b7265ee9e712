// The lock file holds the id of the process that has the folder, so that a second copy can name it.
#include "native/desktop/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace native::desktop {

DataDirLock::DataDirLock(const std::string& dir) {
    std::string path = dir + "/" + FILE_NAME;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // A folder that cannot be written can still be locked through a lock file that is there.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        error_ = path + ": " + std::strerror(errno);
        return;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int e = errno;
        if (e == EWOULDBLOCK) {
            state_ = State::HeldByOther;
            char buf[32] = {};
            ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
            error_ = n > 0 ? std::string(buf, size_t(n)) : std::string();
            while (!error_.empty() && (error_.back() == '\n' || error_.back() == ' '))
                error_.pop_back();
        } else {
            error_ = path + ": " + std::strerror(e);
        }
        ::close(fd);
        return;
    }
    // A lock file removed (with its folder) between opening and locking it locks nothing.
    struct stat held {
    }, there{};
    if (fstat(fd, &held) != 0 || ::lstat(path.c_str(), &there) != 0 || held.st_ino != there.st_ino ||
        held.st_dev != there.st_dev) {
        error_ = path + ": removed while it was being locked";
        ::close(fd);
        return;
    }
    fd_ = fd;
    state_ = State::Held;
    std::string pid = std::to_string(getpid()) + "\n";
    // Only a note for the message of a second copy: a folder that cannot be written goes without it.
    if (ftruncate(fd, 0) == 0) {
        ssize_t written = pwrite(fd, pid.data(), pid.size(), 0);
        (void)written;
    }
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) ::close(fd_);
}

} // namespace native::desktop
