// A character-atlas text widget (number labels drawn from a strip of digit cells).
#pragma once

#include "engine/widgets/LabelAtlas.h"
#include "engine/widgets/Widget.h"

namespace engine::widgets {

class TextAtlas;
using TextAtlasPtr = std::shared_ptr<TextAtlas>;

/// A widget around a LabelAtlas; its size follows the text.
class TextAtlas : public Widget {
  public:
    TextAtlas();
    static TextAtlasPtr create(const std::string& text, const std::string& charMap, float itemWidth,
                               float itemHeight, const std::string& startChar = "0",
                               TextureResType type = TextureResType::Local);
    WidgetKind getKind() const override { return WidgetKind::TextAtlas; }
    std::string getInspectText() const override { return atlas_->getString(); }
    std::string getInspectFrame() const override { return atlas_->getInspectFrame(); }

    /// Sets text and atlas at once; false (with a warning) when the atlas image is missing.
    bool setProperty(const std::string& text, const std::string& charMap, float itemWidth, float itemHeight,
                     const std::string& startChar = "0", TextureResType type = TextureResType::Local);
    /// The text; the widget takes its size.
    void setString(const std::string& text);
    const std::string& getString() const { return atlas_->getString(); }
    LabelAtlas* getVirtualRenderer() const { return atlas_.get(); }

    void draw(Renderer& r, const AffineTransform& world, uint8_t opacity, Color3B color) override;

  private:
    LabelAtlasPtr atlas_;
};

} // namespace engine::widgets
