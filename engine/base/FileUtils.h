// File look-up with an ordered list of search folders, reading whole files, and the user's data folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Resolves relative resource names against search folders, in order.
class FileUtils {
  public:
    static FileUtils& getInstance();

    /// Folders tried in order for relative names; relative folders are taken from the resource root.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    /// The folder relative search folders hang from (the working directory by default).
    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const { return root_; }

    /// The full path of the first match of a name, or the empty text when nothing matches.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    /// The whole content of a file found by name, or nothing when it is missing or unreadable.
    std::optional<std::string> getStringFromFile(const std::string& name) const;
    /// A folder the user may write to (created on demand); set by the application.
    void setWritablePath(const std::string& dir);
    std::string getWritablePath() const;
    /// Restores the defaults (no search folders, working directory as root).
    void reset();

  private:
    FileUtils();
    std::vector<std::string> searchPaths_;
    std::string root_;
    std::string writable_;
};

} // namespace engine
