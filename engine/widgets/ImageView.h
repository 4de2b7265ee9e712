// A widget that shows one image, stretched or nine-sliced to its size.
#pragma once

#include "engine/widgets/Scale9Sprite.h"
#include "engine/widgets/Widget.h"

namespace engine::widgets {

class ImageView;
using ImageViewPtr = std::shared_ptr<ImageView>;

/// Shows an image file or sprite frame. Loading an image sets the size to the image's; a size set
/// afterwards stretches it (nine-sliced when nine-slicing is on).
class ImageView : public Widget {
  public:
    ImageView();
    /// An empty image view, or one showing an image.
    static ImageViewPtr create(const std::string& name = "", TextureResType type = TextureResType::Local);
    WidgetKind getKind() const override { return WidgetKind::ImageView; }
    std::string getInspectFrame() const override { return image_.getResourceName(); }

    /// Shows an image; false (with a warning, and nothing shown) when it is missing.
    bool loadTexture(const std::string& name, TextureResType type = TextureResType::Local);
    /// Nine-slicing of the image by its cap insets.
    void setScale9Enabled(bool on) { image_.setScale9Enabled(on); }
    bool isScale9Enabled() const { return image_.isScale9Enabled(); }
    void setCapInsets(const Rect& r) { image_.setCapInsets(r); }
    const Rect& getCapInsets() const { return image_.getCapInsets(); }
    /// The image's own size.
    Size getVirtualRendererSize() const override { return image_.getOriginalSize(); }
    const Scale9Sprite& getImage() const { return image_; }

    void draw(Renderer& r, const AffineTransform& world, uint8_t opacity, Color3B color) override;

  private:
    Scale9Sprite image_;
};

} // namespace engine::widgets
