// The toolkit holds a single handler, so each load installs its own and removes it when done; an image
// that could not be read still counts, or the load would never finish.
#include "src/framework/AsyncLoadUtils.h"

#include "engine/core/Director.h"
#include "native/NoticeToolkit.h"
#include "src/framework/debug/debug.h"
#include "src/framework/display.h"

#include <memory>

namespace {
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
    auto loaded = std::make_shared<size_t>(0);
    size_t wanted = images.size();
    toolkit->setAsyncHandler([loaded, wanted, callback](engine::TexturePtr texture) {
        if (!texture) ASSERT("<AsyncLoadUtils>: an image could not be loaded", DEBUG_WARN);
        if (++*loaded == wanted) finish(callback);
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
    toolkit->setAsyncHandler([index, plists, callback](engine::TexturePtr texture) {
        const PlistRequest& current = plists[*index];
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
