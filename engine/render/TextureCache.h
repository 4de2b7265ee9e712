// Loaded textures by path: synchronous and asynchronous loading, removal, the default pixel format.
#pragma once

#include "engine/render/Texture.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {

/// One loaded texture in the memory report.
struct TextureInfo {
    std::string path;
    int width = 0, height = 0;
    size_t bytes = 0;
    long useCount = 0;
};

/// Textures by the resolved path of their image file.
class TextureCache {
  public:
    using Callback = std::function<void(TexturePtr)>;
    /// Runs a function on the game thread at the start of the next frame.
    using Poster = std::function<void(std::function<void()>)>;
    TextureCache();
    ~TextureCache();
    /// How callbacks reach the game thread (the director installs its own queue).
    void setPoster(Poster post) { post_ = std::move(post); }

    /// Loads an image (or returns the cached one); null with one warning when missing or unreadable.
    TexturePtr addImage(const std::string& file);
    /// Like addImage, but a failure is described in `error` instead of a warning.
    TexturePtr tryAddImage(const std::string& file, std::string& error);
    /// Decodes on a worker thread, then makes the texture and calls back on the game thread
    /// (null on failure). A cached image calls back on the next frame.
    void addImageAsync(const std::string& file, Callback cb);
    /// Puts a texture made elsewhere under a key.
    void addTexture(const std::string& key, const TexturePtr& tex);
    TexturePtr getTextureForKey(const std::string& file) const;
    void removeTexture(const TexturePtr& tex);
    void removeTextureForKey(const std::string& file);
    void removeAllTextures();
    /// Removes textures that nothing but the cache holds.
    void removeUnusedTextures();

    /// The pixel format later loads convert to.
    void setDefaultPixelFormat(PixelFormat f) { defaultFormat_ = f; }
    PixelFormat getDefaultPixelFormat() const { return defaultFormat_; }

    std::vector<TextureInfo> getTextureInfos() const;
    size_t getTotalBytes() const;
    /// A readable report: one line per texture, then the total.
    std::string getCachedTextureInfo() const;
    /// Waits for pending asynchronous decodes (tests and shutdown).
    void waitForAsync();
    /// The callbacks of the decodes finished so far, in the order the loads were asked for; the
    /// director runs them at the start of a frame.
    std::vector<std::function<void()>> takeFinished();

  private:
    std::string keyFor(const std::string& file) const;
    std::unordered_map<std::string, TexturePtr> textures_;
    PixelFormat defaultFormat_ = PixelFormat::RGBA8888;
    struct AsyncState;
    std::shared_ptr<AsyncState> async_;
    Poster post_;
};

} // namespace engine
