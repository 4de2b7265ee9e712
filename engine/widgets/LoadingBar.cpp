// Loading bar drawing.
#include "engine/widgets/LoadingBar.h"

#include <algorithm>
#include <cmath>

namespace engine::widgets {

// Shows a percentage of an image, measured from one end of the widget. setPercent and loadTexture
// keep the state; draw works out the covered strip, then either stretches the sliced image over it
// or cuts the matching part out of the frame.
LoadingBar::LoadingBar() {
    image_.setScale9Enabled(false);
}

LoadingBarPtr LoadingBar::create(const std::string& image, TextureResType type, float percent) {
    auto b = std::make_shared<LoadingBar>();
    if (!image.empty()) b->loadTexture(image, type);
    b->setPercent(percent);
    return b;
}

bool LoadingBar::loadTexture(const std::string& name, TextureResType type) {
    bool ok = image_.loadImage(name, type);
    Size s = getContentSize();
    if (ok && !(image_.isScale9Enabled() && s.width > 0 && s.height > 0))
        setContentSize(image_.getOriginalSize());
    return ok;
}

void LoadingBar::setPercent(float p) {
    // Comparisons with NaN are false, so std::clamp would hand it straight back.
    if (std::isnan(p)) return;
    percent_ = std::clamp(p, 0.f, 100.f);
}

void LoadingBar::draw(Renderer& r, const AffineTransform& world, uint8_t opacity, Color3B color) {
    const SpriteFramePtr& f = image_.getSpriteFrame();
    if (!f || percent_ <= 0) return;
    Size s = getContentSize();
    float w = s.width * percent_ / 100;
    // At 25 percent of a width of 200 the strip is 50 wide, starting at 0 from the left or at 150
    // from the right.
    float x = direction_ == Direction::Left ? 0 : s.width - w;
    Color4B c(color, opacity);
    if (image_.isScale9Enabled()) {
        image_.drawInto(r, world, Rect(x, 0, w, s.height), c);
        return;
    }
    // The covered part of the image, at the scale the whole image is drawn.
    Size img = f->getTrimmedSize();
    // In that case an image 100 wide gives up 25 pixels, drawn 50 wide: the same factor of 2 as
    // the full bar.
    float iw = img.width * percent_ / 100;
    float ix = direction_ == Direction::Left ? 0 : img.width - iw;
    Scale9Sprite::drawFrameRegion(r, *f, Rect(ix, 0, iw, img.height), Rect(x, 0, w, s.height), world, c);
}

} // namespace engine::widgets
