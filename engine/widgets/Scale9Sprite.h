// A sprite that stretches to any size; with nine-slicing its corners keep their size and only the
// edges and the centre stretch.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine::widgets {

class Scale9Sprite;
using Scale9SpritePtr = std::shared_ptr<Scale9Sprite>;

/// Where a widget's image comes from: an image file, or a frame of the sprite-frame cache.
enum class TextureResType { Local = 0, Plist = 1 };

/// Draws an image at its content size, nine-sliced by its cap insets when nine-slicing is on.
class Scale9Sprite : public Node {
  public:
    Scale9Sprite();
    /// An empty one.
    static Scale9SpritePtr create();
    /// From an image file or a frame name; empty (with a warning) when it is missing.
    static Scale9SpritePtr create(const std::string& name, TextureResType type, Rect capInsets = Rect());
    std::string getDescription() const override { return "Scale9Sprite"; }
    std::string getInspectFrame() const override { return resource_; }

    /// Loads an image: false (with a warning naming it, and no image shown) when it is missing.
    /// The content size becomes the image's size.
    bool loadImage(const std::string& name, TextureResType type);
    /// Shows a frame (null: nothing). The content size becomes the frame's size.
    void setSpriteFrame(const SpriteFramePtr& frame, const std::string& resourceName = "");
    /// The frame shown, or null.
    SpriteFramePtr getSpriteFrame() const { return frame_; }
    /// The frame name or file path shown, empty when none.
    const std::string& getResourceName() const { return resource_; }
    /// The image's own size (0 x 0 when none).
    Size getOriginalSize() const { return frame_ ? frame_->originalSize : Size(); }

    /// The centre rectangle that stretches, in image pixels from the top-left; empty: the middle third.
    void setCapInsets(const Rect& insets) { capInsets_ = insets; }
    const Rect& getCapInsets() const { return capInsets_; }
    /// Off: the whole image is stretched to the content size.
    void setScale9Enabled(bool on) { scale9_ = on; }
    bool isScale9Enabled() const { return scale9_; }

    void draw(Renderer& r, const AffineTransform& world, uint8_t opacity, Color3B color) override;
    /// Draws the image into a local rectangle of another node (widgets draw their images this way).
    void drawInto(Renderer& r, const AffineTransform& world, const Rect& local, Color4B color) const;

    /// Draws part of a frame: `imageRect` in the frame's trimmed image pixels (top-left origin) into
    /// `local` (bottom-left origin), whatever the frame's rotation in its texture.
    static void drawFrameRegion(Renderer& r, const SpriteFrame& frame, const Rect& imageRect,
                                const Rect& local, const AffineTransform& world, Color4B color);

  private:
    SpriteFramePtr frame_;
    std::string resource_;
    Rect capInsets_;
    bool scale9_ = true;
};

/// Finds an image as a frame: a frame of the cache, or the whole texture of a file. Null (with a
/// warning naming it) when it is missing; an empty name gives null without a warning.
SpriteFramePtr loadFrame(const std::string& name, TextureResType type);

} // namespace engine::widgets
