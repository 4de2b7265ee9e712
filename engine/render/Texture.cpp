// Textures keep their decoded surface and make the renderer-side copy lazily, per renderer generation,
// so a texture survives the renderer being replaced (tests make many).
#include "engine/render/Texture.h"

#include "engine/base/Log.h"
#include "engine/render/Raster.h"
#include "engine/render/SdlRenderer.h"

#include <SDL.h>

namespace engine {

int bytesPerPixel(PixelFormat f) {
    switch (f) {
    case PixelFormat::RGB888: return 3;
    case PixelFormat::RGBA4444:
    case PixelFormat::RGB565: return 2;
    case PixelFormat::A8: return 1;
    default: return 4;
    }
}

namespace {
Uint32 sdlFormat(PixelFormat f) {
    switch (f) {
    case PixelFormat::RGB888: return SDL_PIXELFORMAT_RGB24;
    case PixelFormat::RGBA4444: return SDL_PIXELFORMAT_ARGB4444;
    case PixelFormat::RGB565: return SDL_PIXELFORMAT_RGB565;
    // SDL has no alpha-only surface format; keep the 32-bit layout with the alpha channel.
    case PixelFormat::A8:
    default: return SDL_PIXELFORMAT_ARGB8888;
    }
}

// Whether every pixel has full alpha; decides once per texture whether drawing it may skip blending.
bool allOpaque(SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    if (f->Amask == 0) return true;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    const auto* base = static_cast<const uint8_t*>(s->pixels);
    for (int y = 0; y < s->h && opaque; ++y) {
        const uint8_t* row = base + size_t(y) * size_t(s->pitch);
        if (f->BytesPerPixel == 4) {
            const auto* px = reinterpret_cast<const Uint32*>(row);
            for (int x = 0; x < s->w; ++x)
                if ((px[x] & f->Amask) != f->Amask) {
                    opaque = false;
                    break;
                }
        } else if (f->BytesPerPixel == 2) {
            const auto* px = reinterpret_cast<const Uint16*>(row);
            for (int x = 0; x < s->w; ++x)
                if ((px[x] & f->Amask) != f->Amask) {
                    opaque = false;
                    break;
                }
        } else {
            opaque = false; // no such layout with alpha is made here; just never skip blending
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}
} // namespace

TexturePtr Texture::fromSurface(SDL_Surface* surface, PixelFormat format) {
    if (!surface) return nullptr;
    Uint32 want = sdlFormat(format);
    if (surface->format->format != want) {
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(surface, want, 0);
        SDL_FreeSurface(surface);
        if (!conv) {
            warn(std::string("could not convert an image: ") + SDL_GetError());
            return nullptr;
        }
        surface = conv;
    }
    auto t = TexturePtr(new Texture());
    t->surface_ = surface;
    t->width_ = surface->w;
    t->height_ = surface->h;
    t->format_ = format;
    t->opaque_ = allOpaque(surface);
    return t;
}

TexturePtr Texture::solid(int w, int h, Color4B c) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    return fromSurface(s);
}

TexturePtr Texture::wrapTarget(SDL_Texture* tex, int w, int h, uint64_t generation) {
    auto t = TexturePtr(new Texture());
    t->sdl_ = tex;
    t->generation_ = generation;
    t->width_ = w;
    t->height_ = h;
    t->renderTarget_ = true;
    return t;
}

TexturePtr Texture::wrapRasterTarget(std::shared_ptr<raster::Image> image) {
    if (!image) return nullptr;
    auto t = TexturePtr(new Texture());
    t->width_ = image->width;
    t->height_ = image->height;
    t->raster_ = std::move(image);
    t->renderTarget_ = true;
    return t;
}

std::shared_ptr<raster::Image> Texture::getRasterImage() {
    if (raster_ || !surface_) return raster_;
    SDL_Surface* argb = surface_->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface_
                            : SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) {
        warn(std::string("could not convert a texture for drawing: ") + SDL_GetError());
        return nullptr;
    }
    auto img = std::make_shared<raster::Image>(argb->w, argb->h);
    if (SDL_MUSTLOCK(argb)) SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const auto* src = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(argb->pixels) +
                                                          size_t(y) * size_t(argb->pitch));
        raster::Pixel* dst = img->row(y);
        for (int x = 0; x < argb->w; ++x) {
            Uint32 p = src[x];
            dst[x] = raster::premultiply(Color4B(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)));
        }
    }
    if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
    if (argb != surface_) SDL_FreeSurface(argb);
    img->opaque = opaque_;
    raster_ = std::move(img);
    return raster_;
}

Texture::~Texture() {
    // A texture of a renderer that is gone was freed with it.
    if (sdl_ && generation_ == SdlRenderer::currentGeneration()) SDL_DestroyTexture(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

size_t Texture::getMemoryBytes() const { return size_t(width_) * height_ * bytesPerPixel(format_); }

SDL_Texture* Texture::getSdlTexture() {
    SdlRenderer* r = SdlRenderer::current();
    if (!r) return nullptr;
    uint64_t gen = SdlRenderer::currentGeneration();
    if (sdl_ && generation_ == gen) return sdl_;
    sdl_ = nullptr;
    if (!surface_) return nullptr; // a render target of a renderer that is gone
    if (opaque_ && surface_->format->format == SDL_PIXELFORMAT_ARGB8888) {
        // An opaque image goes up without its alpha channel, as SDL itself uploads an image that has
        // none: SDL's software renderer then draws it with an ordinary converting copy, which leaves the
        // target in the cache for the sprites drawn next, where its same-format copy would stream the
        // target out of the cache with non-temporal stores.
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGB888, 0);
        sdl_ = rgb ? SDL_CreateTextureFromSurface(r->sdl(), rgb) : nullptr;
        if (rgb) SDL_FreeSurface(rgb);
    } else {
        sdl_ = SDL_CreateTextureFromSurface(r->sdl(), surface_);
    }
    generation_ = gen;
    if (!sdl_) warn(std::string("could not upload a texture: ") + SDL_GetError());
    return sdl_;
}

} // namespace engine
