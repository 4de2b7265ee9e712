// The engine's rasterizer in a window: the screen target follows the letterbox's scale, and each
// frame's changed tiles are copied into the window's surface and shown, the rest left as it is.
#include "engine/render/SoftWindowRenderer.h"

#include "engine/base/Log.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

// One drawing thread: a frame at the window's size takes a small part of the frame time on one
// core, and waking more threads every frame costs CPU for no gain a player sees.
SoftWindowRenderer::SoftWindowRenderer(Size design, const WindowOptions& o) : SoftRenderer(design, 1) {
    windowDesign_ = design;
    WindowOptions soft = o;
    soft.software = true; // the window's own surface, not one made by a renderer
    window_ = openWindow(design, soft);
    if (window_) SDL_AddEventWatch(&SoftWindowRenderer::watchEvents, this);
}

SoftWindowRenderer::~SoftWindowRenderer() {
    if (window_) SDL_DelEventWatch(&SoftWindowRenderer::watchEvents, this);
    closeWindow();
}

int SoftWindowRenderer::watchEvents(void* self, SDL_Event* e) {
    auto* me = static_cast<SoftWindowRenderer*>(self);
    if (e->type != SDL_WINDOWEVENT || !me->window_ || e->window.windowID != SDL_GetWindowID(me->window_))
        return 0;
    switch (e->window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        me->showWhole_ = true;
        break;
    default:
        break;
    }
    return 0;
}

void SoftWindowRenderer::beginFrame(Color4B clear) {
    clear_ = clear;
    refreshSize();
    setScreenScale(std::min(letterbox().scale, MAX_SCALE));
    SoftRenderer::beginFrame(clear);
}

void SoftWindowRenderer::put(SDL_Surface* surface, int atX, int atY, int x0, int y0, int x1, int y1) {
    const raster::Image& img = screen();
    // Clipped to the surface, in case the window shrank since the frame began.
    const int dx0 = std::max(0, atX + x0), dy0 = std::max(0, atY + y0);
    const int dx1 = std::min(surface->w, atX + x1), dy1 = std::min(surface->h, atY + y1);
    if (dx1 <= dx0 || dy1 <= dy0) return;
    const raster::Pixel* src = img.row(dy0 - atY) + (dx0 - atX);
    auto* dst = static_cast<uint8_t*>(surface->pixels) + size_t(dy0) * size_t(surface->pitch);
    const Uint32 format = surface->format->format;
    // 0xAARRGGBB words are ARGB8888, or XRGB8888 read as the frame over black (the pixels are
    // premultiplied): rows copied as they are. Any other surface gets them converted.
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
        dst += size_t(dx0) * 4;
        for (int y = dy0; y < dy1; ++y, src += img.width, dst += surface->pitch)
            std::memcpy(dst, src, size_t(dx1 - dx0) * 4);
    } else {
        dst += size_t(dx0) * surface->format->BytesPerPixel;
        SDL_ConvertPixels(dx1 - dx0, dy1 - dy0, SDL_PIXELFORMAT_ARGB8888, src, img.width * 4, format, dst,
                          surface->pitch);
    }
}

#ifdef __EMSCRIPTEN__
bool SoftWindowRenderer::presentToCanvas() {
    int cw = 0, ch = 0;
    SDL_GetWindowSize(window_, &cw, &ch);
    const raster::Image& img = screen();
    const Rect r = letterbox().pixelRect();
    const int x = int(std::lround(r.origin.x)), y = int(std::lround(r.origin.y));
    const int w = int(std::lround(r.size.width)), h = int(std::lround(r.size.height));
    if (std::abs(w - img.width) > 1 || std::abs(h - img.height) > 1 || cw <= 0 || ch <= 0) {
        canvasW_ = 0; // the next frame shown here is shown whole
        return false;
    }
    const bool whole = showWhole_.exchange(false) || !redrewChangesOnly() || cw != canvasW_ ||
                       ch != canvasH_ || x != lastX_ || y != lastY_;
    canvasW_ = cw, canvasH_ = ch, lastX_ = x, lastY_ = y;
    // The frame's pixels (0xAARRGGBB, premultiplied: over black) as the canvas's opaque RGBA bytes.
    auto copy = [&](int x0, int y0, int x1, int y1) {
        const int dx0 = std::max(0, x + x0), dy0 = std::max(0, y + y0);
        const int dx1 = std::min(cw, x + x1), dy1 = std::min(ch, y + y1);
        for (int dy = dy0; dy < dy1; ++dy) {
            const raster::Pixel* src = img.row(dy - y) + (dx0 - x);
            uint32_t* dst = canvas_.data() + size_t(dy) * size_t(cw) + size_t(dx0);
            for (int i = 0, n = dx1 - dx0; i < n; ++i) {
                const uint32_t v = src[i];
                dst[i] = 0xFF000000u | ((v >> 16) & 0xFFu) | (v & 0xFF00u) | ((v & 0xFFu) << 16);
            }
        }
        if (dx1 > dx0 && dy1 > dy0) canvasRects_.insert(canvasRects_.end(), {dx0, dy0, dx1 - dx0, dy1 - dy0});
    };
    canvasRects_.clear();
    shownPixels_ = 0;
    if (whole) {
        const uint32_t bar =
            0xFF000000u | uint32_t(clear_.r) | uint32_t(clear_.g) << 8 | uint32_t(clear_.b) << 16;
        canvas_.assign(size_t(cw) * size_t(ch), bar);
        copy(0, 0, img.width, img.height);
        canvasRects_ = {0, 0, cw, ch};
        shownPixels_ = long(cw) * ch;
    } else {
        const raster::TileDamage& d = damage();
        for (int row = 0; row < d.tileRows(); ++row)
            for (const raster::IRect* run = d.runsBegin(row); run != d.runsEnd(row); ++run) {
                copy(run->x0, run->y0, run->x1, run->y1);
                shownPixels_ += long(run->x1 - run->x0) * (run->y1 - run->y0);
            }
    }
    shownWhole_ = whole;
    if (canvasRects_.empty()) return true;
    // The rectangles go from the heap to the canvas without a copy in script: an ImageData over the
    // heap, put rectangle by rectangle.
    EM_ASM(
        {
            var c = Module.canvas;
            var ctx = c.pippaloContext || (c.pippaloContext = c.getContext("2d", {alpha : false}));
            var img = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, $0, $1 * $2 * 4), $1, $2);
            for (var i = 0; i < $4; ++i) {
                var r = ($3 >> 2) + i * 4;
                ctx.putImageData(img, 0, 0, HEAP32[r], HEAP32[r + 1], HEAP32[r + 2], HEAP32[r + 3]);
            }
        },
        canvas_.data(), cw, ch, canvasRects_.data(), int(canvasRects_.size() / 4));
    return true;
}
#endif

void SoftWindowRenderer::endFrame() {
    SoftRenderer::endFrame();
#ifdef __EMSCRIPTEN__
    if (presentToCanvas()) return;
#endif
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) {
        if (!warned_) warn(std::string("the window has no surface to show frames on: ") + SDL_GetError());
        warned_ = true;
        return;
    }
    const raster::Image& img = screen();
    const Letterbox box = letterbox();
    const Rect r = box.pixelRect();
    const int x = int(std::lround(r.origin.x)), y = int(std::lround(r.origin.y));
    int w = int(std::lround(r.size.width)), h = int(std::lround(r.size.height));
    // Drawn at the window's scale, the frame goes over 1:1; only past MAX_SCALE (or when the window
    // changed size since the frame began) is it stretched.
    if (std::abs(w - img.width) <= 1 && std::abs(h - img.height) <= 1) w = img.width, h = img.height;
    const bool oneToOne = w == img.width && h == img.height;
    bool whole = showWhole_.exchange(false) || !redrewChangesOnly() || !oneToOne || surface != lastSurface_ ||
                 surface->w != lastW_ || surface->h != lastH_ || x != lastX_ || y != lastY_;
    lastSurface_ = surface, lastW_ = surface->w, lastH_ = surface->h, lastX_ = x, lastY_ = y;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    rects_.clear();
    shownPixels_ = 0;
    if (whole) {
        // The bars, then the frame over the rest.
        const Uint32 bar = SDL_MapRGB(surface->format, clear_.r, clear_.g, clear_.b);
        const SDL_Rect bars[4] = {{0, 0, surface->w, y},
                                  {0, y + h, surface->w, surface->h - y - h},
                                  {0, y, x, h},
                                  {x + w, y, surface->w - x - w, h}};
        for (const SDL_Rect& b : bars)
            if (b.w > 0 && b.h > 0) SDL_FillRect(surface, &b, bar);
        if (oneToOne) {
            put(surface, x, y, 0, 0, img.width, img.height);
        } else {
            const Uint32 format = surface->format->format == SDL_PIXELFORMAT_RGB888
                                      ? SDL_PIXELFORMAT_RGB888
                                      : SDL_PIXELFORMAT_ARGB8888;
            SDL_Surface* frame =
                SDL_CreateRGBSurfaceWithFormatFrom(const_cast<raster::Pixel*>(img.pixels.data()), img.width,
                                                   img.height, 32, img.width * 4, format);
            SDL_Rect to{x, y, w, h};
            if (frame && (format != surface->format->format ||
                          SDL_SoftStretchLinear(frame, nullptr, surface, &to) != 0))
                SDL_BlitScaled(frame, nullptr, surface, &to);
            SDL_FreeSurface(frame);
        }
        shownPixels_ = long(surface->w) * surface->h;
    } else {
        // Each changed run of tiles, runs of the same columns in rows below each other joined.
        const raster::TileDamage& d = damage();
        for (int row = 0; row < d.tileRows(); ++row)
            for (const raster::IRect* run = d.runsBegin(row); run != d.runsEnd(row); ++run) {
                put(surface, x, y, run->x0, run->y0, run->x1, run->y1);
                const int rx = x + run->x0, ry = y + run->y0, rw = run->x1 - run->x0, rh = run->y1 - run->y0;
                bool joined = false;
                for (SDL_Rect& s : rects_)
                    if (!joined && s.x == rx && s.w == rw && s.y + s.h == ry) s.h += rh, joined = true;
                if (!joined) rects_.push_back(SDL_Rect{rx, ry, rw, rh});
                shownPixels_ += long(rw) * rh;
            }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    shownWhole_ = whole;
    if (whole) {
        SDL_UpdateWindowSurface(window_);
    } else if (!rects_.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, rects_.data(), int(rects_.size()));
    }
}

} // namespace engine
