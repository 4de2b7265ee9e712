// The registry of armatures by name, filled from armature files.
#pragma once

#include "engine/armature/ArmatureData.h"

#include <string>
#include <unordered_map>

namespace engine {

/// One per process. Registering a file adds its atlases to the sprite-frame cache, loads its images
/// and makes its armatures available to Armature::create by name.
class ArmatureDataManager {
  public:
    static ArmatureDataManager& getInstance();

    /// Reads and registers an armature file. A missing or malformed file gives one warning naming
    /// it and registers nothing; returns whether the file was registered.
    bool addArmatureFileInfo(const std::string& path);
    /// Forgets the armatures a file registered.
    void removeArmatureFileInfo(const std::string& path);
    /// The armature of that name, or null.
    ArmatureDataPtr getArmatureData(const std::string& name) const;
    bool isFileLoaded(const std::string& path) const;
    /// Forgets everything (tests and restarts).
    void clear();

  private:
    ArmatureDataManager() = default;
    std::unordered_map<std::string, ArmatureDataPtr> armatures_;
    std::unordered_map<std::string, std::vector<std::string>> byFile_;
};

} // namespace engine
