// Texture loading. Asynchronous decodes run on one worker thread; the texture is made and the
// callback runs on the game thread through the director's queue.
#include "engine/render/TextureCache.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <sstream>
#include <utility>

namespace engine {

namespace {
/// True when the file is a JPEG without its end marker near its end: cut short, so the decoder fills
/// the missing part with grey and says nothing.
bool truncatedJpeg(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    std::streamoff size = in.tellg();
    if (size < 4) return false;
    unsigned char head[2] = {};
    in.seekg(0);
    in.read(reinterpret_cast<char*>(head), 2);
    if (head[0] != 0xFF || head[1] != 0xD8) return false;
    // A few bytes of padding after the marker are common; the marker itself appears nowhere else in
    // the coded data.
    const std::streamoff tail = std::min<std::streamoff>(size, 64);
    std::string end(size_t(tail), '\0');
    in.seekg(size - tail);
    in.read(end.data(), tail);
    return end.find("\xFF\xD9") == std::string::npos;
}

/// Decodes an image file; `warning` gets what the caller should say about a picture that loads
/// but is damaged.
SDL_Surface* decode(const std::string& path, std::string& warning) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (s && truncatedJpeg(path))
        warning = "image " + path + " is truncated (a JPEG without its end); part of it is missing";
    return s;
}
} // namespace

struct TextureCache::AsyncState {
    std::mutex m;
    std::condition_variable cv;
    std::deque<std::function<void()>> jobs;
    int busy = 0;
    std::condition_variable idle;
    bool stop = false;
    std::thread worker;
    // Results of finished decodes, in the order they were asked for, until the game thread takes them.
    std::vector<std::function<void()>> finished;
    // Cleared when the cache goes away, so late results are dropped instead of touching it.
    bool cacheAlive = true;
};

TextureCache::TextureCache() : async_(std::make_shared<AsyncState>()) {}

TextureCache::~TextureCache() {
    {
        std::lock_guard lock(async_->m);
        async_->stop = true;
        async_->cacheAlive = false;
    }
    async_->cv.notify_all();
    if (async_->worker.joinable()) async_->worker.join();
    // The results hold the state they belong to.
    async_->finished.clear();
}

std::string TextureCache::keyFor(const std::string& file) const {
    std::string full = FileUtils::getInstance().fullPathForFilename(file);
    return full.empty() ? file : full;
}

TexturePtr TextureCache::addImage(const std::string& file) {
    std::string error;
    TexturePtr t = tryAddImage(file, error);
    if (!t && !error.empty()) warn(error);
    return t;
}

TexturePtr TextureCache::tryAddImage(const std::string& file, std::string& error) {
    error.clear();
    if (file.empty()) {
        error = "no image file named";
        return nullptr;
    }
    std::string key = keyFor(file);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    std::string full = FileUtils::getInstance().fullPathForFilename(file);
    if (full.empty()) {
        error = "image not found: " + file;
        return nullptr;
    }
    std::string damaged;
    SDL_Surface* s = decode(full, damaged);
    if (!damaged.empty()) warn(damaged);
    if (!s) {
        error = "could not read image " + full + ": " + IMG_GetError();
        return nullptr;
    }
    TexturePtr t = Texture::fromSurface(s, defaultFormat_);
    if (!t) {
        error = "could not convert image " + full;
        return nullptr;
    }
    t->setPath(full);
    textures_[key] = t;
    return t;
}

void TextureCache::addImageAsync(const std::string& file, Callback cb) {
    std::string key = keyFor(file);
    if (auto it = textures_.find(key); it != textures_.end()) {
        TexturePtr t = it->second;
        if (post_)
            post_([cb, t] {
                if (cb) cb(t);
            });
        return;
    }
    std::string full = FileUtils::getInstance().fullPathForFilename(file);
    auto state = async_;
    PixelFormat format = defaultFormat_;
    auto job = [state, full, file, key, format, cb, this] {
        // Decoding and converting touch no renderer, so both happen here; the texture is only
        // handed over, and held by the task until then, so a task that is dropped frees it.
        TexturePtr decoded;
        std::string err, damaged;
        if (full.empty()) {
            err = "image not found: " + file;
        } else if (SDL_Surface* s = decode(full, damaged)) {
            decoded = Texture::fromSurface(s, format);
            if (decoded)
                decoded->setPath(full);
            else
                err = "could not convert image " + full;
        } else {
            err = "could not read image " + full + ": " + IMG_GetError();
        }
        auto deliver = [state, decoded = std::move(decoded), err, damaged, key, cb, this] {
            {
                std::lock_guard lock(state->m);
                if (!state->cacheAlive) return;
            }
            if (!damaged.empty()) warn(damaged);
            TexturePtr t;
            if (auto it = textures_.find(key); it != textures_.end())
                t = it->second; // a load got there first
            else if (decoded)
                textures_[key] = t = decoded;
            else
                warn(err);
            if (cb) cb(t);
        };
        std::lock_guard lock(state->m);
        state->finished.push_back(std::move(deliver));
    };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page without threads decodes on the game thread; the picture still reaches the game at the
    // start of a frame, as a finished background decode does.
    job();
    return;
#endif
    {
        std::lock_guard lock(state->m);
        state->jobs.push_back(std::move(job));
        if (!state->worker.joinable()) {
            state->worker = std::thread([state] {
                for (;;) {
                    std::function<void()> j;
                    {
                        std::unique_lock wl(state->m);
                        state->cv.wait(wl, [&] { return state->stop || !state->jobs.empty(); });
                        if (state->jobs.empty()) return;
                        j = std::move(state->jobs.front());
                        state->jobs.pop_front();
                        ++state->busy;
                    }
                    j();
                    {
                        std::lock_guard done(state->m);
                        --state->busy;
                    }
                    state->idle.notify_all();
                }
            });
        }
    }
    state->cv.notify_one();
}

std::vector<std::function<void()>> TextureCache::takeFinished() {
    std::lock_guard lock(async_->m);
    return std::exchange(async_->finished, {});
}

void TextureCache::waitForAsync() {
    std::unique_lock lock(async_->m);
    async_->idle.wait(lock, [&] { return async_->jobs.empty() && async_->busy == 0; });
}

void TextureCache::addTexture(const std::string& key, const TexturePtr& tex) {
    if (tex) textures_[key] = tex;
}

TexturePtr TextureCache::getTextureForKey(const std::string& file) const {
    auto it = textures_.find(keyFor(file));
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(const TexturePtr& tex) {
    std::erase_if(textures_, [&](const auto& kv) { return kv.second == tex; });
}

void TextureCache::removeTextureForKey(const std::string& file) {
    textures_.erase(keyFor(file));
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

void TextureCache::removeUnusedTextures() {
    std::erase_if(textures_, [](const auto& kv) { return kv.second.use_count() == 1; });
}

std::vector<TextureInfo> TextureCache::getTextureInfos() const {
    std::vector<TextureInfo> out;
    for (auto& [key, t] : textures_)
        out.push_back({key, t->getPixelsWide(), t->getPixelsHigh(), t->getMemoryBytes(), t.use_count() - 1});
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return out;
}

size_t TextureCache::getTotalBytes() const {
    size_t n = 0;
    for (auto& [k, t] : textures_)
        n += t->getMemoryBytes();
    return n;
}

std::string TextureCache::getCachedTextureInfo() const {
    std::ostringstream ss;
    auto infos = getTextureInfos();
    for (auto& i : infos)
        ss << "\"" << i.path << "\" rc=" << i.useCount << " " << i.width << " x " << i.height << " = "
           << (i.bytes / 1024) << " KB\n";
    ss << "TextureCache: " << infos.size() << " textures, " << (getTotalBytes() / 1024) << " KB ("
       << (getTotalBytes() / 1024.0 / 1024.0) << " MB)\n";
    return ss.str();
}

} // namespace engine
