// Sprites place a trimmed frame inside its original size, as atlases expect.
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace engine {

// Holds one sprite frame as the picture and turns a file, a texture or a frame name into such a
// frame. The setters for those sources end in the setSpriteFrame overload that takes a frame,
// which also sets the content size to the frame's original, untrimmed size. draw then works from
// the frame alone, while the file path is kept only to name the picture.
Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

SpritePtr Sprite::create() {
    return std::make_shared<Sprite>();
}

SpritePtr Sprite::create(const std::string& file) {
    auto s = create();
    s->setTexture(file);
    return s;
}

SpritePtr Sprite::createWithTexture(const TexturePtr& tex) {
    auto s = create();
    s->setTexture(tex);
    return s;
}

SpritePtr Sprite::createWithSpriteFrame(const SpriteFramePtr& frame) {
    auto s = create();
    s->setSpriteFrame(frame);
    return s;
}

SpritePtr Sprite::createWithSpriteFrameName(const std::string& name) {
    auto s = create();
    s->setSpriteFrame(name);
    return s;
}

void Sprite::setTexture(const TexturePtr& tex) {
    file_.clear();
    setSpriteFrame(tex ? SpriteFrame::fromTexture(tex) : nullptr);
}

// An empty path leaves the current picture alone, but a null texture from the cache empties the
// sprite.
void Sprite::setTexture(const std::string& file) {
    if (file.empty()) return;
    TexturePtr t = Director::getInstance()->getTextureCache().addImage(file);
    setTexture(t);
    // Set last, because setTexture(t) clears file_ on its way through setSpriteFrame.
    if (t) file_ = file;
}

void Sprite::setSpriteFrame(const SpriteFramePtr& frame) {
    frame_ = frame;
    file_.clear();
    setContentSize(frame ? frame->originalSize : Size());
}

void Sprite::setSpriteFrame(const std::string& name) {
    auto f = Director::getInstance()->getSpriteFrameCache().getSpriteFrameByName(name);
    if (!f) {
        warn("unknown sprite frame: " + name);
        return;
    }
    setSpriteFrame(f);
}

std::string Sprite::getResourceName() const {
    if (!file_.empty()) return file_;
    return frame_ ? frame_->name : "";
}

void Sprite::setTextureRect(const Rect& r) {
    if (!frame_ || !frame_->texture) return;
    // A new frame is built because the current one is shared and may be shown by other sprites.
    // file_ stays, so getResourceName still reports the file.
    auto f = std::make_shared<SpriteFrame>();
    f->texture = frame_->texture;
    f->rect = r;
    f->originalSize = r.size;
    frame_ = f;
    setContentSize(r.size);
}

void Sprite::draw(Renderer& r, const AffineTransform& world, uint8_t opacity, Color3B color) {
    if (!frame_ || !frame_->texture) return;
    Size trimmed = frame_->getTrimmedSize();
    // The trimmed image's bottom-left corner inside the original size (y up).
    Vec2 at((frame_->originalSize.width - trimmed.width) / 2 + frame_->offset.x,
            (frame_->originalSize.height - trimmed.height) / 2 + frame_->offset.y);
    AffineTransform m = (at.x != 0 || at.y != 0) ? world * AffineTransform::translation(at.x, at.y) : world;
    r.drawTexture(*frame_->texture, frame_->rect, frame_->rotated, trimmed, m, Color4B(color, opacity),
                  blend_, flipX_, flipY_);
}

} // namespace engine
