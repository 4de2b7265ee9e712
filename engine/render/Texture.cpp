// Textures keep one premultiplied copy of their pixels and make SDL's copy lazily, per renderer
// generation, so a texture survives the renderer being replaced (tests make many).
#include "engine/render/Texture.h"

#include "engine/base/Log.h"
#include "engine/render/PixelOps.h"
#include "engine/render/Raster.h"
#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#if PIPPALO_SSE2
#include <tmmintrin.h>
#endif

namespace engine {

int bytesPerPixel(PixelFormat f) {
    switch (f) {
    case PixelFormat::RGB888:
        return 3;
    case PixelFormat::RGBA4444:
    case PixelFormat::RGB565:
        return 2;
    case PixelFormat::A8:
        return 1;
    default:
        return 4;
    }
}

namespace {

/// A channel kept to `bits` bits, widened back as SDL widens it (the bits repeated).
PIPPALO_PIXEL_INLINE uint32_t keepBits(uint32_t c, int bits) {
    c >>= 8 - bits;
    return (c << (8 - bits)) | (c >> (2 * bits - 8));
}

/// One straight colour as a premultiplied pixel, with the precision of the format.
template <PixelFormat F>
PIPPALO_PIXEL_INLINE raster::Pixel toPixel(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if constexpr (F == PixelFormat::RGBA4444)
        r = keepBits(r, 4), g = keepBits(g, 4), b = keepBits(b, 4), a = keepBits(a, 4);
    else if constexpr (F == PixelFormat::RGB565)
        r = keepBits(r, 5), g = keepBits(g, 6), b = keepBits(b, 5), a = 255;
    else if constexpr (F == PixelFormat::RGB888)
        a = 255;
    if (a == 255) return 0xFF000000u | r << 16 | g << 8 | b;
    if (a == 0) return 0;
    using raster::ops::mulChannel;
    return a << 24 | mulChannel(r, a) << 16 | mulChannel(g, a) << 8 | mulChannel(b, a);
}

#if PIPPALO_SSE2
/// Four RGBA-ordered pixels (bytes red, green, blue, alpha, as PNG decodes them) premultiplied and
/// laid out as 0xAARRGGBB, with the same rounding as the one-pixel path.
PIPPALO_PIXEL_INLINE __m128i premultiplyRgba4(__m128i p) {
    const __m128i z = _mm_setzero_si128(), alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    const __m128i ag = _mm_set1_epi32(int(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
    const __m128i all = _mm_set1_epi32(int(0xFF000000u));
    const __m128i alpha = _mm_and_si128(p, all);
    // Clear pixels (much of an atlas) premultiply to nothing.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, z)) == 0xFFFF) return z;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, all)) != 0xFFFF) {
        auto half = [&](__m128i x) {
            const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xFF), 0xFF);
            const __m128i m = raster::ops::mulLanes(x, a);
            return _mm_or_si128(_mm_andnot_si128(alphaLanes, m), _mm_and_si128(alphaLanes, x));
        };
        p = _mm_packus_epi16(half(_mm_unpacklo_epi8(p, z)), half(_mm_unpackhi_epi8(p, z)));
    }
    // Red and blue change places.
    const __m128i r = _mm_and_si128(p, low), b = _mm_and_si128(_mm_srli_epi32(p, 16), low);
    return _mm_or_si128(_mm_and_si128(p, ag), _mm_or_si128(_mm_slli_epi32(r, 16), b));
}

/// The common case, four pixels at a time: 32-bit RGBA at full precision. Returns every pixel's
/// alpha ANDed together (in the top byte).
uint32_t convertRgba32(const SDL_Surface* s, raster::Image& img) {
    const auto* base = static_cast<const uint8_t*>(s->pixels);
    __m128i allAlpha4 = _mm_set1_epi32(-1);
    uint32_t allAlpha = 0xFFFFFFFFu;
    for (int y = 0; y < s->h; ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(base + size_t(y) * size_t(s->pitch));
        raster::Pixel* dst = img.row(y);
        int x = 0;
        for (; x + 4 <= s->w; x += 4) {
            const __m128i q = premultiplyRgba4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), q);
            allAlpha4 = _mm_and_si128(allAlpha4, q);
        }
        for (; x < s->w; ++x) {
            const uint32_t p = src[x];
            dst[x] = toPixel<PixelFormat::RGBA8888>(p & 255, (p >> 8) & 255, (p >> 16) & 255, p >> 24);
            allAlpha &= dst[x];
        }
    }
    alignas(16) uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), allAlpha4);
    return allAlpha & lanes[0] & lanes[1] & lanes[2] & lanes[3];
}
#endif

#if PIPPALO_SSE2
/// Opaque 24-bit pixels (bytes red, green, blue) as 0xFFRRGGBB, four at a time (for CPUs that can
/// shuffle bytes).
__attribute__((target("ssse3"))) void convertRgb24Ssse3(const SDL_Surface* s, raster::Image& img) {
    const auto* base = static_cast<const uint8_t*>(s->pixels);
    // Four pixels' bytes blue, green, red from each group of three, alpha set by the OR.
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
    for (int y = 0; y < s->h; ++y) {
        const uint8_t* src = base + size_t(y) * size_t(s->pitch);
        raster::Pixel* dst = img.row(y);
        int x = 0;
        // Each load reads 16 bytes for 12 used: stop while 16 remain in the row.
        for (; x + 6 <= s->w; x += 4) {
            const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + size_t(x) * 3));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x),
                             _mm_or_si128(_mm_shuffle_epi8(q, order), alpha));
        }
        for (; x < s->w; ++x)
            dst[x] =
                0xFF000000u | uint32_t(src[x * 3]) << 16 | uint32_t(src[x * 3 + 1]) << 8 | src[x * 3 + 2];
    }
}
#endif

/// Fills `img` from a surface of 32-bit or 24-bit pixels; false for any other layout.
template <PixelFormat F> bool convertPixels(const SDL_Surface* s, raster::Image& img) {
    const SDL_PixelFormat* f = s->format;
    const auto* base = static_cast<const uint8_t*>(s->pixels);
    uint32_t allAlpha = 0xFF000000u;
#if PIPPALO_SSE2
    if (F == PixelFormat::RGBA8888 && f->format == SDL_PIXELFORMAT_RGBA32) {
        img.opaque = (convertRgba32(s, img) >> 24) == 255;
        return true;
    }
    if ((F == PixelFormat::RGBA8888 || F == PixelFormat::RGB888) && f->format == SDL_PIXELFORMAT_RGB24 &&
        __builtin_cpu_supports("ssse3")) {
        convertRgb24Ssse3(s, img);
        img.opaque = true;
        return true;
    }
#endif
    if (f->BytesPerPixel == 4) {
        const int rs = f->Rshift, gs = f->Gshift, bs = f->Bshift, as = f->Ashift;
        const uint32_t amask = f->Amask;
        for (int y = 0; y < s->h; ++y) {
            const auto* src = reinterpret_cast<const uint32_t*>(base + size_t(y) * size_t(s->pitch));
            raster::Pixel* dst = img.row(y);
            for (int x = 0; x < s->w; ++x) {
                const uint32_t p = src[x];
                const uint32_t a = amask ? (p >> as) & 255 : 255;
                dst[x] = toPixel<F>((p >> rs) & 255, (p >> gs) & 255, (p >> bs) & 255, a);
                allAlpha &= dst[x];
            }
        }
    } else if (f->format == SDL_PIXELFORMAT_RGB24 || f->format == SDL_PIXELFORMAT_BGR24) {
        const int ri = f->format == SDL_PIXELFORMAT_RGB24 ? 0 : 2, bi = 2 - ri;
        for (int y = 0; y < s->h; ++y) {
            const uint8_t* src = base + size_t(y) * size_t(s->pitch);
            raster::Pixel* dst = img.row(y);
            for (int x = 0; x < s->w; ++x, src += 3)
                dst[x] = toPixel<F>(src[ri], src[1], src[bi], 255);
        }
    } else {
        return false;
    }
    img.opaque = (allAlpha >> 24) == 255;
    return true;
}

bool convertPixels(const SDL_Surface* s, PixelFormat format, raster::Image& img) {
    switch (format) {
    case PixelFormat::RGB888:
        return convertPixels<PixelFormat::RGB888>(s, img);
    case PixelFormat::RGBA4444:
        return convertPixels<PixelFormat::RGBA4444>(s, img);
    case PixelFormat::RGB565:
        return convertPixels<PixelFormat::RGB565>(s, img);
    // Alpha alone is kept at full precision with its colour, as 32-bit RGBA is.
    default:
        return convertPixels<PixelFormat::RGBA8888>(s, img);
    }
}

/// An SDL texture of straight colours made from premultiplied pixels, through a surface that lives
/// only for the upload. An opaque image goes up without its alpha channel, as SDL itself uploads an
/// image that has none: SDL's software renderer then draws it with an ordinary converting copy,
/// which leaves the target in the cache for the sprites drawn next, where its same-format copy would
/// stream the target out of the cache with non-temporal stores.
SDL_Texture* uploadTo(SDL_Renderer* renderer, const raster::Image& img) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(
        0, img.width, img.height, 32, img.opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < img.height; ++y) {
        auto* dst =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch));
        const raster::Pixel* src = img.row(y);
        for (int x = 0; x < img.width; ++x) {
            const uint32_t a = src[x] >> 24;
            if (a == 255 || a == 0) {
                dst[x] = src[x];
                continue;
            }
            const Color4B c = raster::unpremultiply(src[x]);
            dst[x] = a << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    return t;
}

} // namespace

TexturePtr Texture::fromSurface(SDL_Surface* surface, PixelFormat format) {
    if (!surface) return nullptr;
    auto img = std::make_shared<raster::Image>();
    img->width = surface->w, img->height = surface->h;
    img->pixels.resize(size_t(surface->w) * size_t(surface->h));
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    bool ok = convertPixels(surface, format, *img);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (!ok) {
        // Palettes and 16-bit layouts go through SDL's converter first.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb) {
            if (SDL_MUSTLOCK(argb)) SDL_LockSurface(argb);
            ok = convertPixels(argb, format, *img);
            if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
            SDL_FreeSurface(argb);
        }
    }
    SDL_FreeSurface(surface);
    if (!ok) {
        warn(std::string("could not convert an image: ") + SDL_GetError());
        return nullptr;
    }
    auto t = fromImage(std::move(img));
    t->format_ = format;
    return t;
}

TexturePtr Texture::fromImage(std::shared_ptr<raster::Image> image) {
    if (!image) return nullptr;
    auto t = TexturePtr(new Texture());
    t->width_ = image->width;
    t->height_ = image->height;
    t->opaque_ = image->opaque;
    t->raster_ = std::move(image);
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
    auto t = fromImage(std::move(image));
    if (!t) return nullptr;
    t->opaque_ = false; // what is drawn into it changes
    t->renderTarget_ = true;
    return t;
}

Texture::~Texture() {
    // A texture of a renderer that is gone was freed with it.
    if (sdl_ && generation_ == SdlRenderer::currentGeneration()) SDL_DestroyTexture(sdl_);
}

size_t Texture::getMemoryBytes() const {
    return size_t(width_) * size_t(height_) * sizeof(raster::Pixel);
}

SDL_Texture* Texture::getSdlTexture() {
    SdlRenderer* r = SdlRenderer::current();
    if (!r) return nullptr;
    uint64_t gen = SdlRenderer::currentGeneration();
    if (sdl_ && generation_ == gen) return sdl_;
    sdl_ = nullptr;
    if (!raster_ || renderTarget_) return nullptr; // a render target of a renderer that is gone
    sdl_ = uploadTo(r->sdl(), *raster_);
    generation_ = gen;
    if (!sdl_) warn(std::string("could not upload a texture: ") + SDL_GetError());
    return sdl_;
}

} // namespace engine
