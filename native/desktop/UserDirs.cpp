// XDG folder look-up.
#include "native/desktop/UserDirs.h"

#include "engine/base/Log.h"
#include "native/Settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace native::desktop {

namespace {
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string ensureDir(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) engine::warn("could not create the folder " + dir + ": " + ec.message());
    return dir;
}

/// True when the path is a real folder (not a link) of this user that nobody else may enter.
bool isPrivateDir(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 077) == 0;
}

/// The folder of last resort, in the shared temporary folder: one per user, mode 0700. A name taken by
/// another user or by a link is never used; a fresh folder of this user's own takes its place.
std::string privateTempDir() {
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    std::string dir = (tmp / ("pippalo-" + std::to_string(geteuid()))).string();
    if (mkdir(dir.c_str(), 0700) == 0 || isPrivateDir(dir)) return dir;
    std::string tmpl = dir + "-XXXXXX";
    if (mkdtemp(tmpl.data())) {
        engine::warn("the data folder " + dir + " is not this user's own; using " + tmpl + " for this run");
        return tmpl;
    }
    engine::warn("could not make a private data folder in " + tmp.string() + ": " + std::strerror(errno));
    return dir;
}

/// XDG_PICTURES_DIR from user-dirs.dirs: a line XDG_PICTURES_DIR="$HOME/Pictures".
std::string picturesFromUserDirs() {
    std::string config = env("XDG_CONFIG_HOME");
    if (config.empty() && !env("HOME").empty()) config = env("HOME") + "/.config";
    if (config.empty()) return {};
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string v = line.substr(key.size());
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        if (v.compare(0, 5, "$HOME") == 0) v = env("HOME") + v.substr(5);
        return v;
    }
    return {};
}
} // namespace

std::string dataDir() {
    if (!settings().dataDir.empty()) return ensureDir(settings().dataDir);
    std::string xdg = env("XDG_DATA_HOME");
    if (!xdg.empty()) return ensureDir(xdg + "/pippalo");
    std::string home = env("HOME");
    if (!home.empty()) return ensureDir(home + "/.local/share/pippalo");
    return privateTempDir();
}

std::string picturesDir() {
    if (!settings().picturesDir.empty()) return ensureDir(settings().picturesDir);
    for (const std::string& dir : {env("XDG_PICTURES_DIR"), picturesFromUserDirs()}) {
        std::error_code ec;
        if (!dir.empty() && fs::is_directory(dir, ec)) return dir;
    }
    return dataDir();
}

} // namespace native::desktop
