// A text drawn from a character atlas: an image of equally sized cells holding consecutive characters.
#pragma once

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Scale9Sprite.h"

namespace engine::widgets {

class LabelAtlas;
using LabelAtlasPtr = std::shared_ptr<LabelAtlas>;

/// Number labels from a strip (or grid) of glyph cells. Cells run left to right, then top to bottom.
class LabelAtlas : public Node {
  public:
    LabelAtlas();
    /// From an image (file or frame), the cell size in pixels and the first cell's character.
    static LabelAtlasPtr create(const std::string& text, const std::string& charMap, float itemWidth,
                                float itemHeight, char startChar,
                                TextureResType type = TextureResType::Local);
    std::string getDescription() const override { return "LabelAtlas"; }
    std::string getInspectText() const override { return text_; }
    std::string getInspectFrame() const override { return charMapName_; }

    /// Sets the atlas; false (with a warning) when the image is missing or the cell size is not positive.
    bool setCharMap(const std::string& charMap, float itemWidth, float itemHeight, char startChar,
                    TextureResType type = TextureResType::Local);
    /// The text; characters outside the atlas leave an empty cell.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    /// The atlas as set.
    float getItemWidth() const { return itemW_; }
    float getItemHeight() const { return itemH_; }
    char getStartChar() const { return start_; }

    void draw(Renderer& r, const AffineTransform& world, uint8_t opacity, Color3B color) override;

  private:
    void resize();
    SpriteFramePtr frame_;
    std::string charMapName_;
    std::string text_;
    float itemW_ = 0, itemH_ = 0;
    char start_ = '0';
};

} // namespace engine::widgets
