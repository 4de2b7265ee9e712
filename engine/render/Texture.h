// A 2D image that the renderer can draw: decoded pixels, uploaded to the renderer on first use.
#pragma once

#include "engine/base/Types.h"

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

namespace raster {
struct Image;
}

/// Pixel layouts a texture can be converted to when loaded.
enum class PixelFormat { RGBA8888, RGB888, RGBA4444, RGB565, A8, DEFAULT = RGBA8888 };

/// Bytes per pixel of a format.
int bytesPerPixel(PixelFormat f);

/// Pixels that can be drawn. Either an image (owns an SDL surface) or a render target.
class Texture {
public:
    /// Takes ownership of the surface, converting it to the given format.
    static std::shared_ptr<Texture> fromSurface(SDL_Surface* surface, PixelFormat format = PixelFormat::RGBA8888);
    /// A texture of a solid colour, mostly for tests and placeholders.
    static std::shared_ptr<Texture> solid(int width, int height, Color4B color);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    /// Size in design units (one unit is one pixel).
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    PixelFormat getPixelFormat() const { return format_; }
    /// Memory held by the pixels, in bytes.
    size_t getMemoryBytes() const;
    /// The path it was loaded from, or empty.
    const std::string& getPath() const { return path_; }
    void setPath(const std::string& p) { path_ = p; }
    bool isRenderTarget() const { return renderTarget_; }
    /// True when every pixel is fully opaque, so alpha blending can be skipped (false for render targets).
    bool isOpaque() const { return opaque_; }

    /// The decoded pixels (null for render targets).
    SDL_Surface* getSurface() const { return surface_; }
    /// The renderer-side texture of the current renderer, created on first use. Engine-internal.
    SDL_Texture* getSdlTexture();
    /// Makes a texture that wraps a render target created by a renderer. Engine-internal.
    static std::shared_ptr<Texture> wrapTarget(SDL_Texture* tex, int w, int h, uint64_t rendererGeneration);
    /// The premultiplied pixels the software renderer draws from, made on first use (null when the
    /// texture has no pixels of its own). Engine-internal.
    std::shared_ptr<raster::Image> getRasterImage();
    /// Makes a texture that wraps a software render target. Engine-internal.
    static std::shared_ptr<Texture> wrapRasterTarget(std::shared_ptr<raster::Image> image);

private:
    Texture() = default;
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* sdl_ = nullptr;
    std::shared_ptr<raster::Image> raster_;
    uint64_t generation_ = 0;
    int width_ = 0, height_ = 0;
    PixelFormat format_ = PixelFormat::RGBA8888;
    bool renderTarget_ = false;
    bool opaque_ = false;
    std::string path_;
};
using TexturePtr = std::shared_ptr<Texture>;

} // namespace engine
