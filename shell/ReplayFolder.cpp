// A replay holds its folder's lock while it plays (the lock goes with the process, also when it is
// killed), so a free lock says that its replay is gone.
#include "shell/ReplayFolder.h"

#include "native/desktop/DataDirLock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

namespace shell {

namespace {

/// Whether the replay that made the folder is gone; a lock taken to say so is left in `lockFd`.
bool replayGone(const std::string& dir, const struct stat& st, double lockless, int& lockFd) {
    std::string lock = dir + "/" + native::desktop::DataDirLock::FILE_NAME;
    lockFd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (lockFd < 0) return errno == ENOENT && std::difftime(std::time(nullptr), st.st_mtime) > lockless;
    return flock(lockFd, LOCK_EX | LOCK_NB) == 0;
}

} // namespace

std::string makeReplayFolder(const std::string& tempDir, std::string& error) {
    std::string base = tempDir + "/" + REPLAY_FOLDER_PREFIX + "XXXXXX";
    std::vector<char> tmpl(base.begin(), base.end());
    tmpl.push_back('\0');
    if (!mkdtemp(tmpl.data())) {
        error = std::strerror(errno);
        return "";
    }
    return tmpl.data();
}

int removeAbandonedReplayFolders(const std::string& tempDir, double lockless) {
    DIR* d = ::opendir(tempDir.c_str());
    if (!d) return 0;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d))
        if (std::strncmp(e->d_name, REPLAY_FOLDER_PREFIX, std::strlen(REPLAY_FOLDER_PREFIX)) == 0)
            names.emplace_back(e->d_name);
    ::closedir(d);
    int removed = 0;
    for (const std::string& name : names) {
        std::string dir = tempDir + "/" + name;
        struct stat st {};
        // Only a real folder of this user's: never a link, never another user's folder.
        if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) continue;
        int lockFd = -1;
        bool gone = replayGone(dir, st, lockless, lockFd);
        if (gone) {
            // Removed while its lock is held here, so no replay can take the folder meanwhile.
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
            if (!ec) ++removed;
        }
        if (lockFd >= 0) ::close(lockFd);
    }
    return removed;
}

} // namespace shell
