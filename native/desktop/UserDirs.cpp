// XDG folder look-up.
#include "native/desktop/UserDirs.h"

#include "engine/base/Log.h"
#include "native/Settings.h"

#include <cstdlib>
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
    return ensureDir((fs::temp_directory_path() / "pippalo").string());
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
