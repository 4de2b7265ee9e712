// Nine-slice drawing: nine quads from one frame, corners unscaled unless the size is smaller than them.
#include "engine/widgets/Scale9Sprite.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"

#include <algorithm>

namespace engine::widgets {

// Turns image names into sprite frames and draws them stretched, whole or in nine pieces.
// loadFrame looks a Plist name up in the frame cache and wraps any other image's whole texture in
// a frame; loadImage hands the result to setSpriteFrame, which also resets the content size.
// Drawing runs from draw through drawInto, which divides the target rectangle, to drawFrameRegion,
// which finds each piece in the texture. Image rectangles count down from the top-left, local ones
// up from the bottom-left, so rows are flipped on the way.
SpriteFramePtr loadFrame(const std::string& name, TextureResType type) {
    if (name.empty()) return nullptr;
    Director* d = Director::getInstance();
    if (type == TextureResType::Plist) {
        auto f = d->getSpriteFrameCache().getSpriteFrameByName(name);
        if (!f) warn("sprite frame not found: " + name);
        return f;
    }
    auto tex = d->getTextureCache().addImage(name); // warns by itself when missing
    if (!tex) return nullptr;
    auto f = SpriteFrame::fromTexture(tex);
    f->name = name;
    return f;
}

Scale9Sprite::Scale9Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Scale9SpritePtr Scale9Sprite::create() {
    return std::make_shared<Scale9Sprite>();
}

// A failed load still returns a sprite, with no frame and a size of 0 x 0; the insets are kept for
// an image set later.
Scale9SpritePtr Scale9Sprite::create(const std::string& name, TextureResType type, Rect insets) {
    auto s = create();
    s->loadImage(name, type);
    s->setCapInsets(insets);
    return s;
}

bool Scale9Sprite::loadImage(const std::string& name, TextureResType type) {
    auto f = loadFrame(name, type);
    // On failure this passes null, so a previously shown image is cleared rather than kept.
    setSpriteFrame(f, f ? name : "");
    return f != nullptr;
}

void Scale9Sprite::setSpriteFrame(const SpriteFramePtr& frame, const std::string& resourceName) {
    frame_ = frame;
    resource_ = frame ? (resourceName.empty() ? frame->name : resourceName) : "";
    // Overwrites whatever size was set before, so a caller that wants a stretched size must set it
    // after the image.
    setContentSize(frame ? frame->originalSize : Size());
}

void Scale9Sprite::drawFrameRegion(Renderer& r, const SpriteFrame& f, const Rect& img, const Rect& local,
                                   const AffineTransform& world, Color4B color) {
    if (!f.texture || img.size.width <= 0 || img.size.height <= 0 || local.size.width <= 0 ||
        local.size.height <= 0)
        return;
    Rect src;
    if (!f.rotated) {
        src = Rect(f.rect.origin.x + img.origin.x, f.rect.origin.y + img.origin.y, img.size.width,
                   img.size.height);
    } else {
        // Stored turned 90 degrees clockwise: the image's rows run down the stored rectangle's columns.
        float imageH = f.rect.size.width;
        // The image's top lies at the stored rectangle's right edge. Example: an image 40 wide and
        // 100 high is stored as 100 x 40 at x = 200; its top 10 rows start at 200 + 100 - 0 - 10 =
        // 290 and are taken as 10 x 40.
        src = Rect(f.rect.origin.x + imageH - img.origin.y - img.size.height, f.rect.origin.y + img.origin.x,
                   img.size.height, img.size.width);
    }
    AffineTransform m = world * AffineTransform::translation(local.origin.x, local.origin.y);
    r.drawTexture(*f.texture, src, f.rotated, local.size, m, color, BlendMode::Alpha);
}

void Scale9Sprite::drawInto(Renderer& r, const AffineTransform& world, const Rect& local,
                            Color4B color) const {
    if (!frame_ || !frame_->texture || local.size.width <= 0 || local.size.height <= 0) return;
    const SpriteFrame& f = *frame_;
    Size img = f.getTrimmedSize();
    if (!scale9_) {
        // Stretch the original image to the rectangle, the trimmed part where it belongs.
        Size orig = f.originalSize.width > 0 ? f.originalSize : img;
        float sx = local.size.width / orig.width, sy = local.size.height / orig.height;
        // Trimming is undone here: the trimmed part sits centred in the original, moved by the
        // offset. With an original width of 100, a trimmed width of 60 and offset 5 it starts at
        // 20 + 5 = 25; drawn 200 wide, that becomes 50.
        Vec2 at((orig.width - img.width) / 2 + f.offset.x, (orig.height - img.height) / 2 + f.offset.y);
        drawFrameRegion(
            r, f, Rect(0, 0, img.width, img.height),
            Rect(local.origin.x + at.x * sx, local.origin.y + at.y * sy, img.width * sx, img.height * sy),
            world, color);
        return;
    }
    Rect ins = capInsets_;
    // Insets that are empty or reach beyond the trimmed image are replaced by the middle third: a
    // 30 x 30 image gets a centre of 10 x 10 at (10, 10).
    if (ins.size.width <= 0 || ins.size.height <= 0 || ins.getMaxX() > img.width ||
        ins.getMaxY() > img.height)
        ins = Rect(img.width / 3, img.height / 3, img.width / 3, img.height / 3);
    // Image columns and rows: left cap, centre, right cap (top cap, centre, bottom cap).
    float cols[4] = {0, ins.getMinX(), ins.getMaxX(), img.width};
    float rows[4] = {0, ins.getMinY(), ins.getMaxY(), img.height};
    float left = cols[1], right = img.width - cols[2], top = rows[1], bottom = img.height - rows[2];
    // Caps shrink together when the rectangle is smaller than they are.
    float kx = std::min(1.f, local.size.width / std::max(1.f, left + right));
    // The lower bound of 1 avoids dividing by zero when the insets leave no caps.
    float ky = std::min(1.f, local.size.height / std::max(1.f, top + bottom));
    // Example: caps of 10 and 10 in a width of 12 give kx = 0.6, so the edges are 0, 6, 6, 12 and
    // the centre column vanishes.
    float dx[4] = {0, left * kx, local.size.width - right * kx, local.size.width};
    // Destination rows from the bottom: bottom cap, centre, top cap.
    float dyTop[4] = {local.size.height, local.size.height - top * ky, bottom * ky, 0};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            Rect srcImg(cols[col], rows[row], cols[col + 1] - cols[col], rows[row + 1] - rows[row]);
            // dyTop falls as the row grows, so the height is the upper edge minus the lower one,
            // and dyTop[row + 1] is the piece's bottom.
            float w = dx[col + 1] - dx[col], h = dyTop[row] - dyTop[row + 1];
            if (srcImg.size.width <= 0 || srcImg.size.height <= 0 || w <= 0 || h <= 0) continue;
            drawFrameRegion(r, f, srcImg,
                            Rect(local.origin.x + dx[col], local.origin.y + dyTop[row + 1], w, h), world,
                            color);
        }
}

void Scale9Sprite::draw(Renderer& r, const AffineTransform& world, uint8_t opacity, Color3B color) {
    Size s = getContentSize();
    drawInto(r, world, Rect(0, 0, s.width, s.height), Color4B(color, opacity));
}

} // namespace engine::widgets
