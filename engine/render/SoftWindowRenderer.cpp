// The engine's rasterizer in a window: the screen target follows the letterbox's scale, and each
// frame goes to SDL as a streaming texture of premultiplied pixels copied over the bars' colour.
#include "engine/render/SoftWindowRenderer.h"

#include "engine/base/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

// One drawing thread: a frame at the window's size takes a small part of the frame time on one
// core, and waking more threads every frame costs CPU for no gain a player sees.
SoftWindowRenderer::SoftWindowRenderer(Size design, const WindowOptions& o) : SoftRenderer(design, 1) {
    windowDesign_ = design;
    WindowOptions soft = o;
    soft.software = true; // the presenter only copies one texture a frame
    window_ = openWindow(design, soft);
    if (window_) output_ = createSdlRenderer(window_, soft);
}

SoftWindowRenderer::~SoftWindowRenderer() {
    if (frame_) SDL_DestroyTexture(frame_);
    closeWindow();
}

void SoftWindowRenderer::beginFrame(Color4B clear) {
    clear_ = clear;
    setScreenScale(std::min(letterbox().scale, MAX_SCALE));
    SoftRenderer::beginFrame(clear);
}

void SoftWindowRenderer::endFrame() {
    SoftRenderer::endFrame();
    const raster::Image& img = screen();
    if (!frame_ || frameW_ != img.width || frameH_ != img.height) {
        if (frame_) SDL_DestroyTexture(frame_);
        // 0xAARRGGBB words are ARGB8888, or XRGB8888 read as the frame over black (the pixels are
        // premultiplied); a window of that format then takes the frame as a plain copy of rows.
        const Uint32 format = SDL_GetWindowPixelFormat(window_) == SDL_PIXELFORMAT_RGB888
                                  ? SDL_PIXELFORMAT_RGB888
                                  : SDL_PIXELFORMAT_ARGB8888;
        frame_ = SDL_CreateTexture(output_, format, SDL_TEXTUREACCESS_STREAMING, img.width, img.height);
        frameW_ = img.width, frameH_ = img.height;
        if (!frame_) {
            warn(std::string("could not create the window's frame texture: ") + SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear);
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(frame_, nullptr, &pixels, &pitch) != 0) return;
    for (int y = 0; y < img.height; ++y)
        std::copy_n(
            img.row(y), size_t(img.width),
            reinterpret_cast<raster::Pixel*>(static_cast<uint8_t*>(pixels) + size_t(y) * size_t(pitch)));
    SDL_UnlockTexture(frame_);

    const platform::Letterbox box = letterbox();
    const Rect r = box.pixelRect();
    SDL_Rect dst{int(std::lround(r.origin.x)), int(std::lround(r.origin.y)), int(std::lround(r.size.width)),
                 int(std::lround(r.size.height))};
    // Drawn at the window's scale, the frame goes over 1:1; only past MAX_SCALE (or when the window
    // changed size since the frame began) does SDL stretch it.
    if (std::abs(dst.w - img.width) <= 1 && std::abs(dst.h - img.height) <= 1)
        dst.w = img.width, dst.h = img.height;
    // Only the bars are filled: the frame covers the rest.
    const int W = box.drawableW, H = box.drawableH;
    const SDL_Rect bars[4] = {{0, 0, W, dst.y},
                              {0, dst.y + dst.h, W, H - dst.y - dst.h},
                              {0, dst.y, dst.x, dst.h},
                              {dst.x + dst.w, dst.y, W - dst.x - dst.w, dst.h}};
    SDL_SetRenderDrawBlendMode(output_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(output_, clear_.r, clear_.g, clear_.b, 255);
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(output_, &bar);
    SDL_RenderCopy(output_, frame_, nullptr, &dst);
    SDL_RenderPresent(output_);
}

} // namespace engine
