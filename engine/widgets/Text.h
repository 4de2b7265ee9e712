// A text widget: a system-font label that takes part in widget trees (touches, look-up, kinds).
#pragma once

#include "engine/widgets/Label.h"
#include "engine/widgets/Widget.h"

namespace engine::widgets {

class Text;
using TextPtr = std::shared_ptr<Text>;

/// A label widget. Its size follows its text, or is the text area size when one is set.
class Text : public Widget {
  public:
    Text();
    static TextPtr create(const std::string& text = "", const std::string& font = "Helvetica",
                          float size = 20);
    WidgetKind getKind() const override { return WidgetKind::Text; }
    std::string getInspectText() const override { return label_->getString(); }

    /// The text; the widget takes its measured size.
    void setString(const std::string& text);
    const std::string& getString() const { return label_->getString(); }
    /// Font family and size.
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return label_->getSystemFontName(); }
    void setFontSize(float size);
    float getFontSize() const { return label_->getSystemFontSize(); }
    /// Colour of the glyphs.
    void setTextColor(Color4B c) { label_->setTextColor(c); }
    Color4B getTextColor() const { return label_->getTextColor(); }
    /// A box to lay the text out in: a width wraps lines (0 for both: the text's own size).
    void setTextAreaSize(Size s);
    Size getTextAreaSize() const { return label_->getDimensions(); }
    /// Alignment inside the text area.
    void setTextHorizontalAlignment(TextHAlign a) { label_->setHorizontalAlignment(a); }
    TextHAlign getTextHorizontalAlignment() const { return label_->getHorizontalAlignment(); }
    void setTextVerticalAlignment(TextVAlign a) { label_->setVerticalAlignment(a); }
    TextVAlign getTextVerticalAlignment() const { return label_->getVerticalAlignment(); }
    /// Outline and drop shadow of the glyphs (see Label).
    void enableOutline(Color4B color, float width = 1.5f);
    void enableShadow(Color4B color = Color4B(0, 0, 0, 255), Vec2 offset = Vec2(2, -2), float opacity = 1,
                      float blur = 0) {
        label_->enableShadow(color, offset, opacity, blur);
    }
    void disableEffects();
    /// The label that draws the text.
    Label* getVirtualRenderer() const { return label_.get(); }
    Size getVirtualRendererSize() const override { return label_->getContentSize(); }

    void draw(Renderer& r, const AffineTransform& world, uint8_t opacity, Color3B color) override;

  private:
    void sync();
    LabelPtr label_;
};

} // namespace engine::widgets
