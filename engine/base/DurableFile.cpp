// Every write, sync and close is checked: a disk that fills up shows at one of them, often only at
// the sync or the close.
#include "engine/base/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

namespace engine {

namespace {

// The text comes from errno, so this must be called straight after the failing call, before a
// close or unlink can overwrite it.
std::string durableReason(const char* step, const std::string& path) {
    return std::string(step) + " " + path + ": " + std::strerror(errno);
}

/// Writes all bytes, syncs and closes; false (with the reason) at the first step that fails.
bool durableWriteSyncClose(int fd, const std::string& path, const std::string& bytes, std::string& error) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal arrived before any byte was written, so the same range is offered again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so a full disk is filled in to give the
            // message a reason.
            if (n == 0) errno = ENOSPC;
            error = durableReason("cannot write", path);
            ::close(fd);
            return false;
        }
        // A write may take only part: if 4 of 10 bytes go through, the next round offers the
        // remaining 6.
        done += size_t(n);
    }
    if (::fsync(fd) != 0) {
        error = durableReason("cannot sync", path);
        ::close(fd);
        return false;
    }
    // After a failed close the descriptor is not closed again: Linux has already released it, and
    // its number may belong to another file by then.
    if (::close(fd) != 0) {
        error = durableReason("cannot close", path);
        return false;
    }
    return true;
}

// A bare "save.dat" gives ".", since an empty name cannot be opened as a folder; "data/save.dat"
// gives "data".
std::string durableFolderOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? "." : dir;
}

/// Follows the links at `path` to the file they name (which need not exist yet); false with the reason
/// for a loop of links or something that is not a regular file.
bool durableTarget(const std::string& path, std::string& target, std::string& error) {
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0) {
            // Nothing has this name yet, so it is the one to create; a dangling link ends here
            // with the name it points to.
            if (errno == ENOENT) return true;
            error = durableReason("cannot look at", target);
            return false;
        }
        if (S_ISREG(st.st_mode)) return true;
        if (!S_ISLNK(st.st_mode)) {
            error = target + " is not a regular file; it is left as it is";
            return false;
        }
        // The size of a link is the length of its text, and 255 stands in when it is reported as
        // 0. The extra byte exposes truncation: for a size of 11 the buffer holds 12, and a read
        // that fills it means the link has grown since lstat.
        std::vector<char> buf(size_t(st.st_size > 0 ? st.st_size : 255) + 1);
        ssize_t n = ::readlink(target.c_str(), buf.data(), buf.size());
        if (n < 0 || size_t(n) >= buf.size()) {
            error = durableReason("cannot read the link", target);
            return false;
        }
        std::string to(buf.data(), size_t(n));
        // A relative link counts from its own folder, not the working directory: "saves/cur"
        // holding "a.dat" leads to "saves/a.dat".
        target = !to.empty() && to[0] == '/' ? to : durableFolderOf(target) + "/" + to;
    }
    error = path + ": too many levels of links";
    return false;
}

} // namespace

bool writeFileReplacing(const std::string& requested, const std::string& bytes, std::string& error) {
    std::string path;
    if (!durableTarget(requested, path, error)) return false;
    std::string dir = durableFolderOf(path);
    std::random_device rd;
    int fd = -1;
    std::string tmp;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        tmp = path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(rd() % 1000000);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        // Only a name already taken is worth another random number; other errors end the attempts.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = durableReason("cannot create a file beside", path);
        return false;
    }
    if (!durableWriteSyncClose(fd, tmp, bytes, error)) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename comes after the sync, so the name never points to content that has not reached
    // the disk.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = durableReason("cannot rename the new file to", path);
        ::unlink(tmp.c_str());
        return false;
    }
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0 || ::fsync(dfd) != 0) {
        error = durableReason("cannot sync the folder of", path);
        if (dfd >= 0) ::close(dfd);
        return false;
    }
    ::close(dfd);
    return true;
}

CreateResult createFileExclusively(const std::string& path, const std::string& bytes, std::string& error) {
    // With O_EXCL the check and the creation are one step, so two processes cannot both create the
    // file.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        // This outcome leaves the error text untouched, so callers must look at the result.
        if (errno == EEXIST) return CreateResult::Exists;
        error = durableReason("cannot create", path);
        return CreateResult::Failed;
    }
    if (!durableWriteSyncClose(fd, path, bytes, error)) {
        ::unlink(path.c_str());
        return CreateResult::Failed;
    }
    return CreateResult::Created;
}

} // namespace engine
