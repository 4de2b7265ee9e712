// A named rectangle of a texture, as atlases describe their frames.
#pragma once

#include "engine/base/Types.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace engine {

/// A frame of an atlas: where it sits in the texture and how it was trimmed.
struct SpriteFrame {
    TexturePtr texture;
    /// The region in the texture, in pixels, top-left origin, as stored (width and height swapped
    /// when rotated).
    Rect rect;
    /// Stored turned 90 degrees clockwise in the texture.
    bool rotated = false;
    /// Offset of the trimmed image's centre from the original image's centre (y up).
    Vec2 offset;
    /// The untrimmed size; what a sprite of this frame measures.
    Size originalSize;
    /// The frame's name in the cache (empty for frames made by hand).
    std::string name;

    /// A frame covering a whole texture.
    static std::shared_ptr<SpriteFrame> fromTexture(const TexturePtr& tex);
    /// The frame's size in design units as drawn (unrotated).
    Size getTrimmedSize() const { return rotated ? Size(rect.size.height, rect.size.width) : rect.size; }
};
using SpriteFramePtr = std::shared_ptr<SpriteFrame>;

} // namespace engine
