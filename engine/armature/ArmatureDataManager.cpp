// Armature registration: read, check whole, then publish.
#include "engine/armature/ArmatureDataManager.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace engine {

namespace {

// A name from the file: next to the file first, then as a resource name.
std::string resolveNear(const std::string& file, const std::string& name) {
    // With file "arm/hero.json" and name "hero.plist" the last slash is at 3, so "arm/hero.plist"
    // is tried. An absolute name, or one not found there, comes back unchanged.
    auto slash = file.find_last_of('/');
    if (slash != std::string::npos && !name.empty() && name[0] != '/') {
        std::string near = file.substr(0, slash + 1) + name;
        if (FileUtils::getInstance().isFileExist(near)) return near;
    }
    return name;
}

} // namespace

ArmatureDataManager& ArmatureDataManager::getInstance() {
    static ArmatureDataManager m;
    return m;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& path) {
    auto content = FileUtils::getInstance().getStringFromFile(path);
    if (!content) {
        warn("armature: cannot read \"" + path + "\"");
        return false;
    }
    std::string error;
    auto parsed = parseArmatureFile(*content, path, error);
    if (!parsed) {
        warn("armature: \"" + path + "\" is malformed, nothing registered: " + error);
        return false;
    }
    // From here on a missing atlas or image only warns; the armatures are still registered.
    std::vector<std::string> atlases;
    for (auto& a : parsed->atlases) {
        std::string resolved = resolveNear(path, a);
        atlases.push_back(resolved);
        auto& frames = Director::getInstance()->getSpriteFrameCache();
        if (!frames.isSpriteFramesWithFileLoaded(resolved) && !frames.addSpriteFramesWithFile(resolved))
            warn("armature: \"" + path + "\": its atlas \"" + a + "\" could not be loaded");
    }
    for (auto& i : parsed->images)
        if (!Director::getInstance()->getTextureCache().addImage(resolveNear(path, i)))
            warn("armature: \"" + path + "\": its image \"" + i + "\" could not be loaded");

    // Dropping the old registration waits until the new text has parsed, so a failed reload keeps
    // the earlier armatures. It also clears names that the new text no longer declares.
    removeArmatureFileInfo(path);
    // This creates the entry even when the file declares no armatures, so isFileLoaded is true for
    // it too.
    auto& names = byFile_[path];
    for (auto& arm : parsed->armatures) {
        // The parsed armatures are const, so a copy is edited. Its image names are resolved in the
        // same way as for the loading above, so that Bone::create asks for the name the texture
        // was loaded under.
        auto data = std::make_shared<ArmatureData>(*arm);
        data->atlases = atlases;
        for (auto& b : data->bones)
            if (!b.displayImage.empty()) b.displayImage = resolveNear(path, b.displayImage);
        auto old = armatures_.find(data->name);
        if (old != armatures_.end() && old->second->file != path) {
            warn("armature: \"" + data->name + "\" from \"" + path + "\" replaces the one from \"" +
                 old->second->file + "\"");
            // The name leaves the other file's list, because removeArmatureFileInfo erases every
            // listed name and would otherwise take out the replacement.
            std::erase(byFile_[old->second->file], data->name);
        }
        armatures_[data->name] = data;
        names.push_back(data->name);
    }
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& path) {
    auto it = byFile_.find(path);
    if (it == byFile_.end()) return;
    for (auto& name : it->second)
        armatures_.erase(name);
    byFile_.erase(it);
}

ArmatureDataPtr ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : it->second;
}

bool ArmatureDataManager::isFileLoaded(const std::string& path) const {
    return byFile_.count(path) > 0;
}

void ArmatureDataManager::clear() {
    armatures_.clear();
    byFile_.clear();
}

} // namespace engine
