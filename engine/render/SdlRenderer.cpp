// SDL_Renderer backends. Axis-aligned quads use SDL_RenderCopyF (the software renderer's fast path);
// rotated, skewed or rotated-in-atlas quads use SDL_RenderGeometry.
#include "engine/render/SdlRenderer.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
SdlRenderer* g_current = nullptr;
uint64_t g_generation = 0;

SDL_BlendMode toSdl(BlendMode b) {
    switch (b) {
    case BlendMode::Additive: return SDL_BLENDMODE_ADD;
    case BlendMode::None: return SDL_BLENDMODE_NONE;
    default: return SDL_BLENDMODE_BLEND;
    }
}

SDL_Vertex toSdl(const Vertex& v, float height) {
    SDL_Vertex o;
    o.position = {v.pos.x, height - v.pos.y};
    o.color = {v.color.r, v.color.g, v.color.b, v.color.a};
    o.tex_coord = {v.uv.x, v.uv.y};
    return o;
}
} // namespace

Color4B PixelImage::at(int x, int yFromBottom) const {
    int y = height - 1 - yFromBottom;
    if (x < 0 || y < 0 || x >= width || y >= height) return Color4B(0, 0, 0, 0);
    const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

bool Renderer::saveScreenshot(const std::string& path) {
    PixelImage img = readPixels();
    if (img.width == 0) {
        warn("screenshot: this renderer keeps no pixels, nothing saved to " + path);
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(img.rgba.data(), img.width, img.height, 32, img.width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) warn("screenshot: could not write " + path + ": " + SDL_GetError());
    return ok;
}

SdlRenderer* SdlRenderer::current() { return g_current; }
uint64_t SdlRenderer::currentGeneration() { return g_generation; }

SdlRenderer::SdlRenderer(Size design) : design_(design) {}

SdlRenderer::~SdlRenderer() {
    if (renderer_) {
        SDL_DestroyRenderer(renderer_); // frees every SDL texture made on it
        if (g_current == this) g_current = nullptr;
        ++g_generation;
    }
}

void SdlRenderer::adopt(SDL_Renderer* r) {
    renderer_ = r;
    ++g_generation;
    g_current = this;
}

float SdlRenderer::targetHeight() const { return target_ ? float(target_->getPixelsHigh()) : design_.height; }

void SdlRenderer::beginFrame(Color4B clear) {
    drawCalls_ = 0;
    g_current = this;
    SDL_SetRenderTarget(renderer_, nullptr);
    target_ = nullptr;
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame() {}

void SdlRenderer::drawTexture(Texture& tex, const Rect& src, bool rotatedSource, Size size,
                              const AffineTransform& m, Color4B color, BlendMode blend, bool flipX, bool flipY) {
    SDL_Texture* t = tex.getSdlTexture();
    if (!t || color.a == 0 || size.width <= 0 || size.height <= 0) return;
    ++drawCalls_;
    SDL_SetTextureBlendMode(t, toSdl(blend));
    const float H = targetHeight();
    if (!rotatedSource && m.b == 0 && m.c == 0) {
        SDL_SetTextureColorMod(t, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(t, color.a);
        Vec2 p0 = m.apply({0, 0}), p1 = m.apply({size.width, size.height});
        SDL_FRect dst{std::min(p0.x, p1.x), H - std::max(p0.y, p1.y), std::fabs(p1.x - p0.x),
                      std::fabs(p1.y - p0.y)};
        SDL_Rect s{int(src.origin.x), int(src.origin.y), int(src.size.width), int(src.size.height)};
        int flip = SDL_FLIP_NONE;
        if ((m.a < 0) != flipX) flip |= SDL_FLIP_HORIZONTAL;
        if ((m.d < 0) != flipY) flip |= SDL_FLIP_VERTICAL;
        if (flip == SDL_FLIP_NONE) SDL_RenderCopyF(renderer_, t, &s, &dst);
        else SDL_RenderCopyExF(renderer_, t, &s, &dst, 0, nullptr, SDL_RendererFlip(flip));
        return;
    }
    float tw = float(tex.getPixelsWide()), th = float(tex.getPixelsHigh());
    float u0 = src.origin.x / tw, u1 = (src.origin.x + src.size.width) / tw;
    float v0 = src.origin.y / th, v1 = (src.origin.y + src.size.height) / th;
    // Texture coordinates of the quad's bottom-left, bottom-right, top-right, top-left corners.
    Vec2 uv[4];
    if (rotatedSource) uv[0] = {u0, v0}, uv[1] = {u0, v1}, uv[2] = {u1, v1}, uv[3] = {u1, v0};
    else uv[0] = {u0, v1}, uv[1] = {u1, v1}, uv[2] = {u1, v0}, uv[3] = {u0, v0};
    if (flipX) std::swap(uv[0], uv[1]), std::swap(uv[2], uv[3]);
    if (flipY) std::swap(uv[0], uv[3]), std::swap(uv[1], uv[2]);
    Vec2 corners[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = toSdl(Vertex{m.apply(corners[i]), color, uv[i]}, H);
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_RenderGeometry(renderer_, t, v, 4, idx, 6);
}

void SdlRenderer::drawSolidRect(Size size, const AffineTransform& m, Color4B color, BlendMode blend) {
    if (color.a == 0 && blend != BlendMode::None) return;
    ++drawCalls_;
    const float H = targetHeight();
    if (m.b == 0 && m.c == 0) {
        Vec2 p0 = m.apply({0, 0}), p1 = m.apply({size.width, size.height});
        SDL_FRect r{std::min(p0.x, p1.x), H - std::max(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
        SDL_SetRenderDrawBlendMode(renderer_, toSdl(blend));
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    Vec2 c[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
    std::vector<Vertex> tri;
    for (int i : {0, 1, 2, 0, 2, 3}) tri.push_back(Vertex{m.apply(c[i]), color, {}});
    drawTriangles(tri, nullptr, blend);
}

void SdlRenderer::drawTriangles(const std::vector<Vertex>& vertices, Texture* tex, BlendMode blend) {
    if (vertices.size() < 3) return;
    ++drawCalls_;
    const float H = targetHeight();
    std::vector<SDL_Vertex> v;
    v.reserve(vertices.size());
    for (auto& x : vertices) v.push_back(toSdl(x, H));
    SDL_Texture* t = tex ? tex->getSdlTexture() : nullptr;
    if (t) {
        SDL_SetTextureBlendMode(t, toSdl(blend));
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    } else {
        // Untextured geometry takes the draw blend mode.
        SDL_SetRenderDrawBlendMode(renderer_, toSdl(blend));
    }
    SDL_RenderGeometry(renderer_, t, v.data(), int(v.size() / 3 * 3), nullptr, 0);
}

void SdlRenderer::pushClip(const Rect& r) {
    Rect c = clips_.empty() ? r : clips_.back().intersection(r);
    clips_.push_back(c);
    applyClip();
}

void SdlRenderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& c = clips_.back();
    const float H = targetHeight();
    int x0 = int(std::floor(c.getMinX())), x1 = int(std::ceil(c.getMaxX()));
    int y0 = int(std::floor(H - c.getMaxY())), y1 = int(std::ceil(H - c.getMinY()));
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (r.w == 0 || r.h == 0) r = SDL_Rect{-10, -10, 1, 1}; // SDL treats an empty rect as "no clip"
    SDL_RenderSetClipRect(renderer_, &r);
}

TexturePtr SdlRenderer::createRenderTexture(int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) {
        warn(std::string("could not create a render texture: ") + SDL_GetError());
        return nullptr;
    }
    return Texture::wrapTarget(t, w, h, g_generation);
}

Texture* SdlRenderer::setRenderTarget(Texture* target) {
    Texture* prev = target_;
    static std::vector<Rect> screenClips;
    if (!prev && target) screenClips = clips_;
    SDL_SetRenderTarget(renderer_, target ? target->getSdlTexture() : nullptr);
    target_ = target;
    clips_.clear();
    if (!target) clips_ = screenClips;
    applyClip();
    return prev;
}

PixelImage SdlRenderer::readPixels() {
    PixelImage img;
    int w = int(design_.width), h = int(design_.height);
    SDL_Texture* prevTarget = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, nullptr);
    img.width = w;
    img.height = h;
    img.rgba.resize(size_t(w) * h * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) != 0) {
        warn(std::string("could not read pixels: ") + SDL_GetError());
        img = PixelImage{};
    }
    SDL_SetRenderTarget(renderer_, prevTarget);
    return img;
}

// --- offscreen ---

OffscreenRenderer::OffscreenRenderer(Size design) : SdlRenderer(design) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, int(design.width), int(design.height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        warn(std::string("could not create the offscreen surface: ") + SDL_GetError());
        return;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface_);
    if (!r) warn(std::string("could not create the software renderer: ") + SDL_GetError());
    else adopt(r);
}

OffscreenRenderer::~OffscreenRenderer() {
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        if (current() == this) g_current = nullptr;
        ++g_generation;
    }
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenRenderer::endFrame() { SDL_RenderPresent(renderer_); }

// --- window ---

WindowRenderer::WindowRenderer(Size design, const WindowOptions& o) : SdlRenderer(design) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        warn(std::string("no display: ") + SDL_GetError());
        return;
    }
    if (o.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_DisplayMode dm;
    int w = int(design.width), h = int(design.height);
    if (SDL_GetDesktopDisplayMode(0, &dm) == 0 && dm.h > 0 && h > dm.h * 9 / 10) {
        // Fit the window on screen, keeping the design's aspect.
        float s = float(dm.h) * 0.85f / float(h);
        w = int(float(w) * s);
        h = int(float(h) * s);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        warn(std::string("could not open a window: ") + SDL_GetError());
        return;
    }
    SDL_Renderer* r = SDL_CreateRenderer(window_, -1, o.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
    if (!r) r = SDL_CreateRenderer(window_, -1, 0);
    if (!r) {
        warn(std::string("could not create a renderer: ") + SDL_GetError());
        return;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_RenderSetLogicalSize(r, int(design.width), int(design.height));
    adopt(r);
}

WindowRenderer::~WindowRenderer() {
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        if (current() == this) g_current = nullptr;
        ++g_generation;
    }
    if (window_) SDL_DestroyWindow(window_);
}

void WindowRenderer::endFrame() { SDL_RenderPresent(renderer_); }

void WindowRenderer::toggleFullscreen() {
    if (!window_) return;
    SDL_SetWindowFullscreen(window_, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool WindowRenderer::isFullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

Vec2 WindowRenderer::windowToDesign(int x, int y) const {
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(renderer_, x, y, &lx, &ly);
    return Vec2(lx, design_.height - ly);
}

uint32_t WindowRenderer::windowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

std::unique_ptr<Renderer> createOffscreenRenderer(Size designSize) {
    return std::make_unique<OffscreenRenderer>(designSize);
}

std::unique_ptr<WindowRenderer> createWindowRenderer(Size designSize, const WindowOptions& options) {
    auto w = std::make_unique<WindowRenderer>(designSize, options);
    if (!w->ok()) return nullptr;
    return w;
}

} // namespace engine
