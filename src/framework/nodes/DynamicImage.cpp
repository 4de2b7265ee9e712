// Other users of the same file keep their own reference to the texture; only the cache's goes.
#include "src/framework/nodes/DynamicImage.h"

#include "engine/core/Director.h"

std::shared_ptr<DynamicImage> DynamicImage::create(const std::optional<std::string>& p) {
    auto img = std::make_shared<DynamicImage>();
    if (p) {
        img->path = p;
        img->loadTexture(*p, engine::widgets::TextureResType::Local);
    }
    NodeExtend::setNodeEventEnabled(img.get(), true);
    return img;
}

void DynamicImage::release() {
    if (path) engine::Director::getInstance()->getTextureCache().removeTextureForKey(*path);
}

void DynamicImage::loadpath(const std::optional<std::string>& newPath) {
    if (!newPath || newPath == path) return;
    release();
    path = newPath;
    loadTexture(*newPath, engine::widgets::TextureResType::Local);
}

void DynamicImage::onCleanup() {
    release();
}
