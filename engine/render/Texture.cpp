// Textures keep their decoded surface and make the renderer-side copy lazily, per renderer generation,
// so a texture survives the renderer being replaced (tests make many).
#include "engine/render/Texture.h"

#include "engine/base/Log.h"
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
    sdl_ = SDL_CreateTextureFromSurface(r->sdl(), surface_);
    generation_ = gen;
    if (!sdl_) warn(std::string("could not upload a texture: ") + SDL_GetError());
    return sdl_;
}

} // namespace engine
