// Finding the assets from where the executable is, so an installed game runs from any folder and can
// be moved or packaged.
#include "shell/ResourceRoot.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace shell {

namespace {

bool holdsAssets(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "res", ec);
}

/// Whether path lies inside dir (both made absolute and free of symbolic links first).
bool isInside(const fs::path& path, const fs::path& dir) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(path, ec);
    if (ec) return false;
    fs::path d = fs::weakly_canonical(dir, ec);
    if (ec || d.empty()) return false;
    fs::path rel = p.lexically_relative(d);
    return !rel.empty() && *rel.begin() != "..";
}

} // namespace

std::string ResourceSearch::error() const {
    if (fromEnvironment)
        return "PIPPALO_DATA is " + tried.front() + ", which holds no res/ folder of the game's data";
    std::string where;
    for (auto& t : tried)
        where += (where.empty() ? "" : ", ") + t;
    return "the game's data (its res/ folder) is not in " + (where.empty() ? "any known place" : where) +
           "; set PIPPALO_DATA to the folder that holds res/";
}

ResourceSearch findResourceRoot(const char* dataEnv, const std::string& exePath, const std::string& buildDir,
                                const std::string& sourceDir) {
    ResourceSearch s;
    auto look = [&s](const fs::path& dir) {
        std::error_code ec;
        fs::path abs = fs::absolute(dir, ec).lexically_normal();
        std::string name = abs.string();
        if (name.size() > 1 && name.back() == '/') name.pop_back();
        s.tried.push_back(name);
        if (holdsAssets(abs)) s.root = name;
        return !s.root.empty();
    };
    if (dataEnv && *dataEnv) {
        // An explicit choice: a wrong one is an error, not a reason to quietly take other assets.
        s.fromEnvironment = true;
        look(dataEnv);
        return s;
    }
    if (!exePath.empty()) {
        fs::path bin = fs::path(exePath).parent_path();
        if (look(bin / ".." / "share" / "pippalo")) return s;
        if (!buildDir.empty() && !sourceDir.empty() && isInside(exePath, buildDir)) look(sourceDir);
    }
    return s;
}

ResourceSearch findResourceRoot() {
    std::error_code ec;
#ifdef __EMSCRIPTEN__
    // Under node the process is node itself; the program is the script that node runs.
    const char* script = std::getenv("PIPPALO_PROGRAM");
    fs::path exe = script ? fs::path(script) : fs::path();
    if (!script) ec = std::make_error_code(std::errc::no_such_file_or_directory);
#else
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
#endif
    return findResourceRoot(std::getenv("PIPPALO_DATA"), ec ? std::string() : exe.string(),
                            PIPPALO_BINARY_DIR, PIPPALO_SOURCE_DIR);
}

} // namespace shell
