// SDL_Renderer backends. Axis-aligned quads use SDL_RenderCopyF (the software renderer's fast path);
// rotated, skewed or rotated-in-atlas quads use SDL_RenderGeometry.
#include "engine/render/SdlRenderer.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
SdlRenderer* g_current = nullptr;
uint64_t g_generation = 0;

SDL_BlendMode toSdl(BlendMode b) {
    switch (b) {
    case BlendMode::Additive:
        return SDL_BLENDMODE_ADD;
    case BlendMode::None:
        return SDL_BLENDMODE_NONE;
    default:
        return SDL_BLENDMODE_BLEND;
    }
}

SDL_Vertex toSdl(const Vertex& v, float height) {
    SDL_Vertex o;
    o.position = {v.pos.x, height - v.pos.y};
    o.color = {v.color.r, v.color.g, v.color.b, v.color.a};
    o.tex_coord = {v.uv.x, v.uv.y};
    return o;
}

// SDL's software renderer redraws two textured triangles that make an upright rectangle as a plain
// (possibly mirrored) copy of the texture rectangle between two corners' coordinates, which loses a
// quarter turn (a sprite at 90 degrees, a frame stored turned in its atlas). An upright right triangle
// whose texture does not run along the same axes is moved by a fraction of a pixel, too little to
// change a drawn pixel (positions are truncated to whole pixels) but enough to keep it a triangle.
void keepQuarterTurnsAsTriangles(SDL_Vertex* v, size_t count) {
    for (size_t t = 0; t + 2 < count; t += 3) {
        SDL_Vertex* tri = v + t;
        bool upright = false, followsAxes = true;
        for (int e = 0; e < 3; ++e) {
            const SDL_Vertex& a = tri[e];
            const SDL_Vertex& b = tri[(e + 1) % 3];
            if (a.position.y == b.position.y && a.position.x != b.position.x) {
                upright = true;
                if (a.tex_coord.y != b.tex_coord.y) followsAxes = false;
            } else if (a.position.x == b.position.x && a.position.y != b.position.y) {
                upright = true;
                if (a.tex_coord.x != b.tex_coord.x) followsAxes = false;
            }
        }
        if (upright && !followsAxes) tri[2].position.x += 1.f / 1024;
    }
}
// SDL's software rasterizer drifts while it walks a large textured triangle and can then read past
// the texture's last row; textured triangles are split until they are this small. Splitting is
// exact: positions, texture coordinates and colours are all interpolated linearly.
constexpr float MAX_TEXTURED_TRIANGLE_SPAN = 128;

Vertex midpoint(const Vertex& a, const Vertex& b) {
    auto avg = [](uint8_t x, uint8_t y) { return uint8_t((int(x) + int(y) + 1) / 2); };
    return Vertex{(a.pos + b.pos) * 0.5f,
                  Color4B(avg(a.color.r, b.color.r), avg(a.color.g, b.color.g), avg(a.color.b, b.color.b),
                          avg(a.color.a, b.color.a)),
                  (a.uv + b.uv) * 0.5f};
}

void appendSplit(std::vector<SDL_Vertex>& out, const Vertex& a, const Vertex& b, const Vertex& c, float H,
                 int depth = 0) {
    float w = std::max({a.pos.x, b.pos.x, c.pos.x}) - std::min({a.pos.x, b.pos.x, c.pos.x});
    float h = std::max({a.pos.y, b.pos.y, c.pos.y}) - std::min({a.pos.y, b.pos.y, c.pos.y});
    if (depth >= 6 || (w <= MAX_TEXTURED_TRIANGLE_SPAN && h <= MAX_TEXTURED_TRIANGLE_SPAN)) {
        out.push_back(toSdl(a, H)), out.push_back(toSdl(b, H)), out.push_back(toSdl(c, H));
        return;
    }
    Vertex ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
    appendSplit(out, a, ab, ca, H, depth + 1);
    appendSplit(out, ab, b, bc, H, depth + 1);
    appendSplit(out, ca, bc, c, H, depth + 1);
    appendSplit(out, ab, bc, ca, H, depth + 1);
}
} // namespace

Color4B PixelImage::at(int x, int yFromBottom) const {
    int y = height - 1 - yFromBottom;
    if (x < 0 || y < 0 || x >= width || y >= height) return Color4B(0, 0, 0, 0);
    const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

SdlRenderer* SdlRenderer::current() {
    return g_current;
}
uint64_t SdlRenderer::currentGeneration() {
    return g_generation;
}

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

float SdlRenderer::targetHeight() const {
    return target_ ? float(target_->getPixelsHigh()) : design_.height;
}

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
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    pixelScale_ = sx > 0 ? sx : 1;
}

void SdlRenderer::endFrame() {}

bool SdlRenderer::snappedRect(float x0, float y0, float x1, float y1, SDL_FRect& out) const {
    // Edges on whole target pixels: the software renderer truncates each coordinate, so a width off by
    // a rounding error would send an unscaled sprite through the slow stretching blit, and sprites
    // side by side could gap or overlap. A quarter pixel inward of the edge survives the truncation.
    const float s = target_ ? 1.f : pixelScale_;
    float px0 = std::round(x0 * s), px1 = std::round(x1 * s), py0 = std::round(y0 * s),
          py1 = std::round(y1 * s);
    if (px1 <= px0 || py1 <= py0) return false;
    auto edge = [s](float p) { return (p + (p >= 0 ? 0.25f : -0.25f)) / s; };
    out = SDL_FRect{edge(px0), edge(py0), (px1 - px0 + 0.25f) / s, (py1 - py0 + 0.25f) / s};
    return true;
}

AffineTransform SdlRenderer::shifted(AffineTransform m) const {
    if (!target_) m.tx += screenShift_.x, m.ty += screenShift_.y;
    return m;
}

void SdlRenderer::drawTexture(Texture& tex, const Rect& src, bool rotatedSource, Size size,
                              const AffineTransform& designTransform, Color4B color, BlendMode blend,
                              bool flipX, bool flipY) {
    const AffineTransform m = shifted(designTransform);
    SDL_Texture* t = tex.getSdlTexture();
    if (!t || (color.a == 0 && blend != BlendMode::None) || size.width <= 0 || size.height <= 0) return;
    ++drawCalls_;
    // Blending a fully opaque pixel over anything gives the pixel itself: skip the blend.
    SDL_BlendMode mode =
        (blend == BlendMode::Alpha && color.a == 255 && tex.isOpaque()) ? SDL_BLENDMODE_NONE : toSdl(blend);
    SDL_SetTextureBlendMode(t, mode);
    const float H = targetHeight();
    if (!rotatedSource && m.b == 0 && m.c == 0) {
        SDL_SetTextureColorMod(t, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(t, color.a);
        Vec2 p0 = m.apply({0, 0}), p1 = m.apply({size.width, size.height});
        SDL_FRect dst;
        if (!snappedRect(std::min(p0.x, p1.x), H - std::max(p0.y, p1.y), std::max(p0.x, p1.x),
                         H - std::min(p0.y, p1.y), dst))
            return;
        SDL_Rect s{int(std::lround(src.origin.x)), int(std::lround(src.origin.y)),
                   int(std::lround(src.size.width)), int(std::lround(src.size.height))};
        int flip = SDL_FLIP_NONE;
        if ((m.a < 0) != flipX) flip |= SDL_FLIP_HORIZONTAL;
        if ((m.d < 0) != flipY) flip |= SDL_FLIP_VERTICAL;
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer_, t, &s, &dst);
        else
            SDL_RenderCopyExF(renderer_, t, &s, &dst, 0, nullptr, SDL_RendererFlip(flip));
        return;
    }
    float tw = float(tex.getPixelsWide()), th = float(tex.getPixelsHigh());
    float u0 = src.origin.x / tw, u1 = (src.origin.x + src.size.width) / tw;
    float v0 = src.origin.y / th, v1 = (src.origin.y + src.size.height) / th;
    // Texture coordinates of the quad's bottom-left, bottom-right, top-right, top-left corners.
    Vec2 uv[4];
    if (rotatedSource)
        uv[0] = {u0, v0}, uv[1] = {u0, v1}, uv[2] = {u1, v1}, uv[3] = {u1, v0};
    else
        uv[0] = {u0, v1}, uv[1] = {u1, v1}, uv[2] = {u1, v0}, uv[3] = {u0, v0};
    if (flipX) std::swap(uv[0], uv[1]), std::swap(uv[2], uv[3]);
    if (flipY) std::swap(uv[0], uv[3]), std::swap(uv[1], uv[2]);
    Vec2 corners[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
    Vertex q[4];
    for (int i = 0; i < 4; ++i)
        q[i] = Vertex{m.apply(corners[i]), color, uv[i]};
    sdlVertices_.clear();
    appendSplit(sdlVertices_, q[0], q[1], q[2], H);
    appendSplit(sdlVertices_, q[0], q[2], q[3], H);
    keepQuarterTurnsAsTriangles(sdlVertices_.data(), sdlVertices_.size());
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_RenderGeometry(renderer_, t, sdlVertices_.data(), int(sdlVertices_.size()), nullptr, 0);
}

void SdlRenderer::drawSolidRect(Size size, const AffineTransform& designTransform, Color4B color,
                                BlendMode blend) {
    if ((color.a == 0 && blend != BlendMode::None) || size.width <= 0 || size.height <= 0) return;
    const float H = targetHeight();
    if (designTransform.b == 0 && designTransform.c == 0) {
        const AffineTransform m = shifted(designTransform);
        Vec2 p0 = m.apply({0, 0}), p1 = m.apply({size.width, size.height});
        SDL_FRect r;
        if (!snappedRect(std::min(p0.x, p1.x), H - std::max(p0.y, p1.y), std::max(p0.x, p1.x),
                         H - std::min(p0.y, p1.y), r))
            return;
        ++drawCalls_;
        SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 && blend == BlendMode::Alpha ? SDL_BLENDMODE_NONE
                                                                                          : toSdl(blend));
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    Vec2 c[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
    scratch_.clear();
    for (int i : {0, 1, 2, 0, 2, 3})
        scratch_.push_back(Vertex{designTransform.apply(c[i]), color, {}});
    drawTriangles(scratch_, nullptr, blend);
}

void SdlRenderer::drawTriangles(const std::vector<Vertex>& designVertices, Texture* tex, BlendMode blend) {
    if (designVertices.size() < 3) return;
    const std::vector<Vertex>* source = &designVertices;
    if (!target_ && (screenShift_.x != 0 || screenShift_.y != 0)) {
        shiftedVertices_ = designVertices;
        for (auto& v : shiftedVertices_)
            v.pos = v.pos + screenShift_;
        source = &shiftedVertices_;
    }
    const std::vector<Vertex>& vertices = *source;
    SDL_Texture* t = tex ? tex->getSdlTexture() : nullptr;
    if (tex && !t) return;
    ++drawCalls_;
    const float H = targetHeight();
    sdlVertices_.clear();
    sdlVertices_.reserve(vertices.size());
    if (t) {
        for (size_t i = 0; i + 2 < vertices.size(); i += 3)
            appendSplit(sdlVertices_, vertices[i], vertices[i + 1], vertices[i + 2], H);
    } else {
        for (auto& x : vertices)
            sdlVertices_.push_back(toSdl(x, H));
    }
    if (t) {
        keepQuarterTurnsAsTriangles(sdlVertices_.data(), sdlVertices_.size());
        SDL_SetTextureBlendMode(t, toSdl(blend));
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    } else {
        // Untextured geometry takes the draw blend mode.
        SDL_SetRenderDrawBlendMode(renderer_, toSdl(blend));
    }
    SDL_RenderGeometry(renderer_, t, sdlVertices_.data(), int(sdlVertices_.size() / 3 * 3), nullptr, 0);
}

void SdlRenderer::pushClip(const Rect& r) {
    clips_.push(r);
    applyClip();
}

void SdlRenderer::popClip() {
    clips_.pop();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (!clips_.current()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    Rect c = *clips_.current();
    if (!target_) c.origin = c.origin + screenShift_;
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
    if (target || prev) clips_.switchTarget(prev != nullptr, target != nullptr);
    SDL_SetRenderTarget(renderer_, target ? target->getSdlTexture() : nullptr);
    target_ = target;
    applyClip();
    return prev;
}

void SdlRenderer::clear(Color4B c) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

PixelImage SdlRenderer::readPixels() {
    PixelImage img;
    SDL_Texture* prevTarget = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, nullptr);
    // A window shows the design size letterboxed at its own size: read the whole output, then scale the
    // letterboxed part to the design size.
    const int w = int(design_.width), h = int(design_.height);
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ow <= 0 || oh <= 0) ow = w, oh = h;
    SDL_Surface* raw = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect all{0, 0, ow, oh};
    bool ok =
        raw && SDL_RenderReadPixels(renderer_, &all, SDL_PIXELFORMAT_RGBA32, raw->pixels, raw->pitch) == 0;
    if (ok) {
        img.width = w;
        img.height = h;
        img.rgba.resize(size_t(w) * size_t(h) * 4);
        if (ow == w && oh == h) {
            for (int y = 0; y < h; ++y)
                std::memcpy(&img.rgba[size_t(y) * size_t(w) * 4],
                            static_cast<uint8_t*>(raw->pixels) + size_t(y) * size_t(raw->pitch),
                            size_t(w) * 4);
        } else {
            Rect r = Letterbox::fit(design_, ow, oh, ow, oh).pixelRect();
            SDL_Rect box{int(std::lround(r.origin.x)), int(std::lround(r.origin.y)),
                         std::clamp(int(std::lround(r.size.width)), 1, ow),
                         std::clamp(int(std::lround(r.size.height)), 1, oh)};
            box.w = std::min(box.w, ow - box.x);
            box.h = std::min(box.h, oh - box.y);
            SDL_Surface* out =
                SDL_CreateRGBSurfaceWithFormatFrom(img.rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
            SDL_SetSurfaceBlendMode(raw, SDL_BLENDMODE_NONE);
            ok = out && SDL_BlitScaled(raw, &box, out, nullptr) == 0;
            if (out) SDL_FreeSurface(out);
        }
    }
    if (!ok) {
        warn(std::string("could not read pixels: ") + SDL_GetError());
        img = PixelImage{};
    }
    if (raw) SDL_FreeSurface(raw);
    SDL_SetRenderTarget(renderer_, prevTarget);
    return img;
}

// --- offscreen ---

SdlSurfaceRenderer::SdlSurfaceRenderer(Size design) : SdlRenderer(design) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, int(design.width), int(design.height), 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        warn(std::string("could not create the offscreen surface: ") + SDL_GetError());
        return;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface_);
    if (!r)
        warn(std::string("could not create the software renderer: ") + SDL_GetError());
    else
        adopt(r);
}

SdlSurfaceRenderer::~SdlSurfaceRenderer() {
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        if (current() == this) g_current = nullptr;
        ++g_generation;
    }
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlSurfaceRenderer::endFrame() {
    SDL_RenderPresent(renderer_);
}

// --- window ---

SdlWindowRenderer::SdlWindowRenderer(Size design, const WindowOptions& o) : SdlRenderer(design) {
    windowDesign_ = design;
    window_ = openWindow(design, o);
    if (!window_) return;
    output_ = createSdlRenderer(window_, o);
    // No SDL logical size: with one set, SDL rewrites mouse and finger events itself, and the
    // letterbox would have two owners. The frame's viewport and scale come from letterbox().
    if (output_) adopt(output_);
}

SdlWindowRenderer::~SdlWindowRenderer() {
    if (renderer_) {
        renderer_ = nullptr;
        if (current() == this) g_current = nullptr;
        ++g_generation;
    }
    closeWindow();
}

void SdlWindowRenderer::beginFrame(Color4B clear) {
    // Only a scale goes to SDL: with a viewport or a logical size, SDL would rewrite (and clamp) the
    // finger events itself. The letterbox's offset moves what is drawn instead.
    refreshSize();
    Letterbox box = letterbox();
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetScale(renderer_, box.scale, box.scale);
    screenShift_ = Vec2(float(box.offsetX), -float(box.offsetY));
    SdlRenderer::beginFrame(clear);
}

void SdlWindowRenderer::endFrame() {
    SDL_RenderPresent(renderer_);
}

std::unique_ptr<Renderer> createSdlSurfaceRenderer(Size designSize) {
    return std::make_unique<SdlSurfaceRenderer>(designSize);
}

} // namespace engine
