// A textured quad node: from an image file, a sprite frame, a texture, or empty.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

/// Draws a texture or a sprite frame, tinted by its colour and opacity.
class Sprite : public Node {
  public:
    Sprite();
    /// An empty sprite.
    static SpritePtr create();
    /// A sprite of an image file (through the texture cache); empty, with a warning, when it is missing.
    static SpritePtr create(const std::string& file);
    static SpritePtr createWithTexture(const TexturePtr& tex);
    static SpritePtr createWithSpriteFrame(const SpriteFramePtr& frame);
    /// A sprite of a frame from the sprite-frame cache; empty, with a warning, when it is unknown.
    static SpritePtr createWithSpriteFrameName(const std::string& name);
    std::string getDescription() const override { return "Sprite"; }

    void setTexture(const TexturePtr& tex);
    /// Sets the texture from an image file.
    void setTexture(const std::string& file);
    TexturePtr getTexture() const { return frame_ ? frame_->texture : nullptr; }
    void setSpriteFrame(const SpriteFramePtr& frame);
    /// Sets the frame by its name in the sprite-frame cache; an unknown name warns and keeps the frame.
    void setSpriteFrame(const std::string& name);
    SpriteFramePtr getSpriteFrame() const { return frame_; }
    /// The name of the frame or the path of the file shown (empty for an empty sprite).
    std::string getResourceName() const;
    std::string getInspectFrame() const override { return getResourceName(); }
    /// Shows part of the texture (pixels, top-left origin).
    void setTextureRect(const Rect& rectPx);
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setBlendMode(BlendMode b) { blend_ = b; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& r, const AffineTransform& world, uint8_t opacity, Color3B color) override;

  private:
    SpriteFramePtr frame_;
    std::string file_;
    bool flipX_ = false, flipY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
};

} // namespace engine
