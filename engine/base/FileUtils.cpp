// File look-up over search folders.
#include "engine/base/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace engine {

FileUtils& FileUtils::getInstance() {
    // It is never deleted, so objects torn down at exit can still use it.
    static FileUtils* f = new FileUtils();
    return *f;
}

FileUtils::FileUtils() {
    reset();
}

void FileUtils::reset() {
    searchPaths_.clear();
    std::error_code ec;
    // The root is the working directory at this moment; a later change of directory does not move
    // it.
    root_ = fs::current_path(ec).string();
    writable_.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_ = paths;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    // A path already listed keeps its place, even when `front` is true.
    for (auto& p : searchPaths_)
        if (p == path) return;
    if (front)
        searchPaths_.insert(searchPaths_.begin(), path);
    else
        searchPaths_.push_back(path);
}

void FileUtils::setResourceRoot(const std::string& root) {
    root_ = root;
}

// With root "/game" and search path "hd", "ui/a.png" is tried as "/game/hd/ui/a.png", then as
// "/game/ui/a.png"; earlier search paths win. An absolute name skips both. A folder does not count
// as found.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    std::error_code ec;
    fs::path p(name);
    if (p.is_absolute()) return fs::is_regular_file(p, ec) ? name : "";
    for (auto& sp : searchPaths_) {
        fs::path base = fs::path(sp).is_absolute() ? fs::path(sp) : fs::path(root_) / sp;
        fs::path full = base / p;
        if (fs::is_regular_file(full, ec)) return full.lexically_normal().string();
    }
    fs::path full = fs::path(root_) / p;
    if (fs::is_regular_file(full, ec)) return full.lexically_normal().string();
    return "";
}

// An empty file yields an empty string, so callers can tell it from nullopt, which a file not
// found or not opened gives.
std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

void FileUtils::setWritablePath(const std::string& dir) {
    writable_ = dir;
}

std::string FileUtils::getWritablePath() const {
    std::string dir = writable_;
    // Unless setWritablePath gave a folder, the choice is made afresh on each call. A variable
    // that is set but empty counts as unset.
    if (dir.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg)
            dir = std::string(xdg) + "/pippalo";
        else if (home && *home)
            dir = std::string(home) + "/.local/share/pippalo";
        else
            dir = (fs::temp_directory_path() / "pippalo").string();
    }
    // With `ec` a failure to create the folder does not throw; the path is returned either way.
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

} // namespace engine
