// A bar that shows a percentage of its image, filling from the left or from the right.
#pragma once

#include "engine/widgets/Scale9Sprite.h"
#include "engine/widgets/Widget.h"

namespace engine::widgets {

class LoadingBar;
using LoadingBarPtr = std::shared_ptr<LoadingBar>;

/// A progress bar. A plain bar shows the part of its image that the percent covers; a nine-sliced
/// bar stretches its image over that part.
class LoadingBar : public Widget {
  public:
    /// Which end the bar fills from.
    enum class Direction { Left = 0, Right = 1 };

    LoadingBar();
    static LoadingBarPtr create(const std::string& image = "", TextureResType type = TextureResType::Local,
                                float percent = 100);
    WidgetKind getKind() const override { return WidgetKind::LoadingBar; }
    std::string getInspectFrame() const override { return image_.getResourceName(); }

    /// Loads the bar image; the size becomes the image's unless nine-slicing is on and a size was set.
    bool loadTexture(const std::string& name, TextureResType type = TextureResType::Local);
    /// Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    /// The end the bar fills from.
    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    /// Nine-slicing of the bar image by its cap insets.
    void setScale9Enabled(bool on) { image_.setScale9Enabled(on); }
    bool isScale9Enabled() const { return image_.isScale9Enabled(); }
    void setCapInsets(const Rect& r) { image_.setCapInsets(r); }
    Size getVirtualRendererSize() const override { return image_.getOriginalSize(); }

    void draw(Renderer& r, const AffineTransform& world, uint8_t opacity, Color3B color) override;

  private:
    Scale9Sprite image_;
    float percent_ = 100;
    Direction direction_ = Direction::Left;
};

} // namespace engine::widgets
