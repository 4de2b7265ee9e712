// A rectangular widget container: optional solid background, background image, and clipping.
#pragma once

#include "engine/widgets/Scale9Sprite.h"
#include "engine/widgets/Widget.h"

namespace engine::widgets {

class Layout;
using LayoutPtr = std::shared_ptr<Layout>;

/// A container widget. Its origin is its bottom-left corner (anchor (0, 0)) unless set otherwise.
class Layout : public Widget {
  public:
    Layout();
    static LayoutPtr create();
    WidgetKind getKind() const override { return WidgetKind::Layout; }

    /// A solid background of the layout's size (shown once a colour is set).
    void setBackGroundColor(Color3B c);
    /// Whether the solid background is drawn.
    void setBackGroundColorEnabled(bool on) { bgColorOn_ = on; }
    bool isBackGroundColorEnabled() const { return bgColorOn_; }
    Color3B getBackGroundColor() const { return bgColor_; }
    /// Opacity of the solid background, 0..255.
    void setBackGroundColorOpacity(uint8_t o) { bgOpacity_ = o; }
    /// Opacity of the solid background.
    uint8_t getBackGroundColorOpacity() const { return bgOpacity_; }
    /// A background image stretched over the layout; an empty name removes it. False when missing.
    bool setBackGroundImage(const std::string& name, TextureResType type = TextureResType::Plist);
    void removeBackGroundImage();
    const std::string& getBackGroundImageName() const { return bgImage_.getResourceName(); }
    /// Nine-slicing of the background image, by its cap insets.
    void setBackGroundImageScale9Enabled(bool on) { bgImage_.setScale9Enabled(on); }
    void setBackGroundImageCapInsets(const Rect& r) { bgImage_.setCapInsets(r); }
    /// Children are cut at the layout's rectangle, and touches outside it do not reach them.
    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }
    bool clipsChildren() const override { return clipping_; }
    std::string getInspectFrame() const override { return bgImage_.getResourceName(); }

    void visit(DrawContext& ctx) override;

  protected:
    /// Draws the background under every child; subclasses add their own look here.
    virtual void drawBackground(Renderer& r, const AffineTransform& world, uint8_t opacity, Color3B color);

  private:
    bool bgColorOn_ = false;
    Color3B bgColor_{255, 255, 255};
    uint8_t bgOpacity_ = 255;
    Scale9Sprite bgImage_;
    bool clipping_ = false;
};

} // namespace engine::widgets
