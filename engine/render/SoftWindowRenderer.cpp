// The engine's rasterizer in a window: the screen target follows the letterbox's scale, and each
// frame's changed tiles are copied into the window's surface and shown, the rest left as it is.
#include "engine/render/SoftWindowRenderer.h"

#include "engine/base/Log.h"

#include <SDL.h>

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

void SoftWindowRenderer::endFrame() {
    SoftRenderer::endFrame();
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
