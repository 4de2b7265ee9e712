// A push button: normal, pressed and disabled images, an optional title, and a zoom while pressed.
#pragma once

#include "engine/widgets/Label.h"
#include "engine/widgets/Scale9Sprite.h"
#include "engine/widgets/Widget.h"

namespace engine::widgets {

class Button;
using ButtonPtr = std::shared_ptr<Button>;

/// A button. Touch-enabled from the start. Its size is the normal image's unless nine-slicing is on
/// and a size was set.
class Button : public Widget {
  public:
    Button();
    /// A button of up to three images (empty names: that look falls back to the normal image).
    static ButtonPtr create(const std::string& normal = "", const std::string& pressed = "",
                            const std::string& disabled = "", TextureResType type = TextureResType::Local);
    WidgetKind getKind() const override { return WidgetKind::Button; }
    std::string getInspectText() const override { return getTitleText(); }
    /// The image shown now (normal, pressed or disabled).
    std::string getInspectFrame() const override;

    /// Loads the three looks at once.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::Local);
    /// Each returns false (with a warning) when the image is missing; an empty name clears that look.
    bool loadTextureNormal(const std::string& name, TextureResType type = TextureResType::Local);
    bool loadTexturePressed(const std::string& name, TextureResType type = TextureResType::Local);
    bool loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::Local);
    /// The image names of the three looks (empty where none).
    const std::string& getNormalImageName() const { return normal_.getResourceName(); }
    const std::string& getPressedImageName() const { return pressed_.getResourceName(); }
    const std::string& getDisabledImageName() const { return disabled_.getResourceName(); }
    /// Nine-slicing of all three images.
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return scale9_; }
    /// Cap insets of all three images.
    void setCapInsets(const Rect& r);

    /// While pressed the button's look grows by the zoom scale (0.1: 10 % larger).
    void setPressedActionEnabled(bool on) { zoomOn_ = on; }
    bool isPressedActionEnabled() const { return zoomOn_; }
    void setZoomScale(float s) { zoomScale_ = s; }
    float getZoomScale() const { return zoomScale_; }
    /// The current zoom of the look (1 when not pressed).
    float getCurrentZoom() const { return zoom_; }

    /// The title, centred on the button, in a system font.
    void setTitleText(const std::string& text);
    std::string getTitleText() const { return title_ ? title_->getString() : ""; }
    void setTitleColor(Color3B c);
    Color3B getTitleColor() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleFontName(const std::string& name);
    std::string getTitleFontName() const;
    /// The title label (made on first use), for outline, shadow and the like.
    Label* getTitleRenderer();

    Size getVirtualRendererSize() const override { return normal_.getOriginalSize(); }
    void draw(Renderer& r, const AffineTransform& world, uint8_t opacity, Color3B color) override;

  protected:
    void onPressStateChanged() override;

  private:
    bool loadInto(Scale9Sprite& s, const std::string& name, TextureResType type);
    const Scale9Sprite& shown() const;
    Scale9Sprite normal_, pressed_, disabled_;
    bool scale9_ = false;
    LabelPtr title_;
    Color3B titleColor_{255, 255, 255};
    bool zoomOn_ = false;
    float zoomScale_ = 0.1f;
    float zoom_ = 1;
};

} // namespace engine::widgets
