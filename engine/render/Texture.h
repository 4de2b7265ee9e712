// A 2D image that the renderer can draw: one copy of its pixels, premultiplied as the engine's
// rasterizer draws them; SDL's renderer gets a texture made from that copy on first use.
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

/// Pixels that can be drawn. Either an image (owns its premultiplied pixels) or a render target.
class Texture {
  public:
    /// Takes ownership of the surface and converts it, in one pass, into the texture's premultiplied
    /// pixels, with the precision of the given format; the surface is freed. Safe on any thread.
    static std::shared_ptr<Texture> fromSurface(SDL_Surface* surface,
                                                PixelFormat format = PixelFormat::RGBA8888);
    /// A texture of premultiplied pixels made elsewhere (null for none).
    static std::shared_ptr<Texture> fromImage(std::shared_ptr<raster::Image> image);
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
    /// Memory held by the pixels, in bytes (four a pixel, whatever the format).
    size_t getMemoryBytes() const;
    /// The path it was loaded from, or empty.
    const std::string& getPath() const { return path_; }
    void setPath(const std::string& p) { path_ = p; }
    bool isRenderTarget() const { return renderTarget_; }
    /// True when every pixel is fully opaque, so alpha blending can be skipped (false for render targets).
    bool isOpaque() const { return opaque_; }

    /// The renderer-side texture of the current renderer, created on first use. Engine-internal.
    SDL_Texture* getSdlTexture();
    /// Makes a texture that wraps a render target created by a renderer. Engine-internal.
    static std::shared_ptr<Texture> wrapTarget(SDL_Texture* tex, int w, int h, uint64_t rendererGeneration);
    /// The premultiplied pixels (null for a render target of SDL's renderer). Engine-internal.
    const std::shared_ptr<raster::Image>& getRasterImage() const { return raster_; }
    /// Makes a texture that wraps a software render target. Engine-internal.
    static std::shared_ptr<Texture> wrapRasterTarget(std::shared_ptr<raster::Image> image);

  private:
    Texture() = default;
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
