// Image view: one image drawn into the widget's rectangle.
#include "engine/widgets/ImageView.h"

namespace engine::widgets {

ImageView::ImageView() {
    image_.setScale9Enabled(false);
}

ImageViewPtr ImageView::create(const std::string& name, TextureResType type) {
    auto v = std::make_shared<ImageView>();
    if (!name.empty()) v->loadTexture(name, type);
    return v;
}

bool ImageView::loadTexture(const std::string& name, TextureResType type) {
    bool ok = image_.loadImage(name, type);
    // A nine-sliced view keeps the size it was given; a plain one takes the image's.
    Size s = getContentSize();
    if (ok && !(image_.isScale9Enabled() && s.width > 0 && s.height > 0))
        setContentSize(image_.getOriginalSize());
    return ok;
}

void ImageView::draw(Renderer& r, const AffineTransform& world, uint8_t opacity, Color3B color) {
    Size s = getContentSize();
    image_.drawInto(r, world, Rect(0, 0, s.width, s.height), Color4B(color, opacity));
}

} // namespace engine::widgets
