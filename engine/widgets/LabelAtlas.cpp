// Character-atlas label: one quad per character.
#include "engine/widgets/LabelAtlas.h"

#include "engine/base/Log.h"

#include <cmath>

namespace engine::widgets {

// Draws a string as a row of fixed-size cells cut from one atlas image. setCharMap stores the cell
// size and first character and loads the frame, setString stores the text, and both finish in
// resize so that the content size follows. draw then turns each character into a cell index and
// submits its region; it draws nothing while there is no frame or the cell size is not positive.
LabelAtlas::LabelAtlas() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

LabelAtlasPtr LabelAtlas::create(const std::string& text, const std::string& charMap, float w, float h,
                                 char start, TextureResType type) {
    auto l = std::make_shared<LabelAtlas>();
    l->setCharMap(charMap, w, h, start, type);
    l->setString(text);
    return l;
}

bool LabelAtlas::setCharMap(const std::string& charMap, float w, float h, char start, TextureResType type) {
    itemW_ = w;
    itemH_ = h;
    start_ = start;
    // The old frame and name go first, so a failed call leaves no atlas instead of the old one
    // under the new cell size.
    frame_ = nullptr;
    charMapName_.clear();
    if (w <= 0 || h <= 0) {
        warn("character atlas " + charMap + ": the cell size must be positive");
        resize();
        return false;
    }
    frame_ = loadFrame(charMap, type);
    if (frame_) charMapName_ = charMap;
    resize();
    return frame_ != nullptr;
}

void LabelAtlas::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    resize();
}

void LabelAtlas::resize() {
    setContentSize(Size(itemW_ * float(text_.size()), itemH_));
}

void LabelAtlas::draw(Renderer& r, const AffineTransform& world, uint8_t opacity, Color3B color) {
    if (!frame_ || itemW_ <= 0 || itemH_ <= 0) return;
    Size img = frame_->getTrimmedSize();
    int perRow = int(std::floor(img.width / itemW_));
    int rowsN = int(std::floor(img.height / itemH_));
    if (perRow <= 0 || rowsN <= 0) return;
    Color4B c(color, opacity);
    for (size_t i = 0; i < text_.size(); ++i) {
        // Both characters pass through unsigned char, so bytes above 127 do not turn negative
        // where char is signed. With start '0' and one row of ten cells, '7' gives cell 7, while
        // ':' gives 10 and is skipped.
        int cell = int(static_cast<unsigned char>(text_[i])) - int(static_cast<unsigned char>(start_));
        if (cell < 0 || cell >= perRow * rowsN) continue; // not in the atlas: an empty cell
        Rect src(float(cell % perRow) * itemW_, float(cell / perRow) * itemH_, itemW_, itemH_);
        Scale9Sprite::drawFrameRegion(r, *frame_, src, Rect(float(i) * itemW_, 0, itemW_, itemH_), world, c);
    }
}

} // namespace engine::widgets
