// Frames and animations made by hand.
#include "engine/render/SpriteFrame.h"
#include "engine/render/Animation.h"

namespace engine {

// A null texture still gives a frame rather than null, one with no texture and its rectangle and
// sizes left at their defaults.
std::shared_ptr<SpriteFrame> SpriteFrame::fromTexture(const TexturePtr& tex) {
    auto f = std::make_shared<SpriteFrame>();
    f->texture = tex;
    if (tex) {
        f->rect = Rect(0, 0, float(tex->getPixelsWide()), float(tex->getPixelsHigh()));
        f->originalSize = f->rect.size;
    }
    return f;
}

// Takes the list by value and moves it in, so a caller's temporary is not copied.
std::shared_ptr<Animation> Animation::create(std::vector<SpriteFramePtr> frames, float delay, int loops) {
    auto a = std::make_shared<Animation>();
    a->frames_ = std::move(frames);
    a->delay_ = delay;
    a->loops_ = loops;
    return a;
}

} // namespace engine
