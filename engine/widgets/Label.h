// A node that shows a text in a system font, with alignment, wrapping, outline and shadow.
#pragma once

#include "engine/scene/Node.h"
#include "engine/widgets/TextRenderer.h"

namespace engine::widgets {

class Label;
using LabelPtr = std::shared_ptr<Label>;

/// A system-font label. Its content size is the measured text (or its dimensions) at once after
/// every change; the pixels are made when it is first drawn, through the shared text cache.
class Label : public Node {
  public:
    Label();
    /// A label with a text, font name and size.
    static LabelPtr createWithSystemFont(const std::string& text, const std::string& font, float size,
                                         Size dimensions = Size(), TextHAlign h = TextHAlign::Left,
                                         TextVAlign v = TextVAlign::Top);
    std::string getDescription() const override { return "Label"; }
    std::string getInspectText() const override { return text_; }

    /// The text (UTF-8; a line break starts a new line).
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    /// Font family (or font file); missing ones fall back to the Latin sans.
    void setSystemFontName(const std::string& name);
    const std::string& getSystemFontName() const { return style_.fontName; }
    /// Size in points; not positive: ignored.
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return style_.fontSize; }
    /// Colour of the glyphs (the node colour tints the whole label on top of it).
    void setTextColor(Color4B c);
    Color4B getTextColor() const { return style_.color; }
    /// Alignment of the lines inside the box.
    void setHorizontalAlignment(TextHAlign a);
    TextHAlign getHorizontalAlignment() const { return style_.hAlign; }
    void setVerticalAlignment(TextVAlign a);
    TextVAlign getVerticalAlignment() const { return style_.vAlign; }
    /// Box size: a width wraps lines, a height fixes the box (0 for either: measured).
    void setDimensions(Size s);
    Size getDimensions() const { return style_.dimensions; }
    /// Line width with wrapping (keeps the box height).
    void setWidth(float w) { setDimensions(Size(w, style_.dimensions.height)); }
    /// An outline of the given width (points) around the glyphs.
    void enableOutline(Color4B color, float width = 1.5f);
    /// A drop shadow: offset in points (y up), opacity 0..1, blur 0..1.
    void enableShadow(Color4B color = Color4B(0, 0, 0, 255), Vec2 offset = Vec2(2, -2), float opacity = 1,
                      float blur = 0);
    void disableEffects();
    const TextStyle& getStyle() const { return style_; }
    /// Number of laid-out lines.
    int getLineCount() const;

    /// Rasterises now if needed (drawing does this by itself).
    void updateTexture();
    /// The rasterised text (null before the first draw or for an empty text).
    const RenderedText& getRendered() {
        updateTexture();
        return rendered_;
    }

    void draw(Renderer& r, const AffineTransform& world, uint8_t opacity, Color3B color) override;

  private:
    void relayout();
    std::string text_;
    TextStyle style_;
    RenderedText rendered_;
    bool textureDirty_ = true;
};

} // namespace engine::widgets
