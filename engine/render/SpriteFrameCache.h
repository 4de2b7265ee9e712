// Sprite frames by name, filled from XML property-list atlases.
#pragma once

#include "engine/render/SpriteFrame.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class TextureCache;

/// Frames by name. Atlases are XML property lists (format 2/3 of the common texture packers): a
/// "frames" dictionary of frame dictionaries (frame, offset, rotated, sourceSize) and "metadata"
/// naming the texture file.
class SpriteFrameCache {
  public:
    /// Where the atlases' images are loaded (the director's cache).
    void setTextureCache(TextureCache* textures) { textures_ = textures; }
    /// Adds every frame of an atlas; the texture is the one its metadata names, next to the atlas.
    /// Returns false with a warning naming the file (and line) on a missing or malformed atlas.
    bool addSpriteFramesWithFile(const std::string& plist);
    /// Adds the frames of an atlas onto a given texture.
    bool addSpriteFramesWithFile(const std::string& plist, const TexturePtr& texture);
    /// Parses an atlas held in memory (the name is used in warnings; the texture file is found
    /// relative to its folder when texture is null).
    bool addSpriteFramesWithContent(const std::string& content, const std::string& name, TexturePtr texture);
    void addSpriteFrame(const SpriteFramePtr& frame, const std::string& name);
    /// Null for an unknown name.
    SpriteFramePtr getSpriteFrameByName(const std::string& name) const;
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    /// Removes the frames an atlas added.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    size_t size() const { return frames_.size(); }

  private:
    /// Atlases are remembered by their resolved path, so differently written names of one file agree.
    static std::string keyFor(const std::string& plist);
    std::unordered_map<std::string, SpriteFramePtr> frames_;
    std::unordered_map<std::string, std::vector<SpriteFramePtr>> byFile_;
    TextureCache* textures_ = nullptr;
};

} // namespace engine
