// The toolkit holds a single handler, so each load installs its own and removes it when done; an image
// that could not be read still counts, or the load would never finish. Each load has a generation:
// only the newest load's handler acts, and it takes only the images it asked for, so an image still
// on its way for a replaced load can neither complete nor corrupt the new one.
#include "src/framework/AsyncLoadUtils.h"

#include "engine/base/FileUtils.h"
#include "engine/core/Director.h"
#include "native/NoticeToolkit.h"
#include "src/framework/debug/debug.h"
#include "src/framework/display.h"

#include <memory>

namespace {
uint64_t asyncLoadGeneration = 0;

/// Whether a delivered texture is the image a load asked for (an unreadable one, null, cannot tell
/// and is taken as the awaited one).
bool isAwaitedImage(const engine::TexturePtr& texture, const std::string& path) {
    if (!texture || texture->getPath().empty()) return true;
    return texture->getPath() == engine::FileUtils::getInstance().fullPathForFilename(path) ||
           texture->getPath() == path;
}

void finish(const std::function<void()>& callback) {
    display::closeLoading();
    native::NoticeToolkit::getInstance()->destoryAsycHandler();
    if (callback) callback();
}
} // namespace

void AsyncLoadUtils::loadImage(const std::string& image, std::function<void()> callback) {
    loadImage(std::vector<std::string>{image}, std::move(callback));
}

void AsyncLoadUtils::loadImage(const std::vector<std::string>& images, std::function<void()> callback) {
    if (images.empty()) {
        if (callback) callback();
        return;
    }
    auto* toolkit = native::NoticeToolkit::getInstance();
    auto awaited = std::make_shared<std::vector<std::string>>(images);
    uint64_t load = ++asyncLoadGeneration;
    toolkit->setAsyncHandler([awaited, load, callback](engine::TexturePtr texture) {
        if (load != asyncLoadGeneration) return;
        auto it = awaited->begin();
        while (it != awaited->end() && !isAwaitedImage(texture, *it))
            ++it;
        if (it == awaited->end()) return; // an image of an earlier load
        awaited->erase(it);
        if (!texture) ASSERT("<AsyncLoadUtils>: an image could not be loaded", DEBUG_WARN);
        if (awaited->empty()) finish(callback);
    });
    display::showLoading();
    for (const std::string& path : images)
        toolkit->addImageAsync(path);
}

void AsyncLoadUtils::loadPlist(const std::vector<PlistRequest>& plists, std::function<void()> callback) {
    if (plists.empty()) {
        if (callback) callback();
        return;
    }
    auto* toolkit = native::NoticeToolkit::getInstance();
    auto index = std::make_shared<size_t>(0);
    uint64_t load = ++asyncLoadGeneration;
    toolkit->setAsyncHandler([index, plists, load, callback](engine::TexturePtr texture) {
        if (load != asyncLoadGeneration) return;
        const PlistRequest& current = plists[*index];
        if (!isAwaitedImage(texture, current.url)) return; // an image of an earlier load
        if (texture)
            engine::Director::getInstance()->getSpriteFrameCache().addSpriteFramesWithFile(current.plist,
                                                                                           texture);
        else
            ASSERT("<AsyncLoadUtils>: the image of " + current.plist + " could not be loaded", DEBUG_WARN);
        if (++*index == plists.size()) {
            finish(callback);
            return;
        }
        native::NoticeToolkit::getInstance()->addImageAsync(plists[*index].url);
    });
    // The chain of atlases can take a while: the indicator shows it, as for single images.
    display::showLoading();
    toolkit->addImageAsync(plists.front().url);
}
