// The SDL_Renderer backends: a letterboxed window, and the same drawing on an offscreen surface.
#pragma once

#include "engine/render/ClipStack.h"
#include "engine/render/Letterbox.h"
#include "engine/render/Renderer.h"
#include "engine/render/WindowRenderer.h"

#include <vector>

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Vertex;
struct SDL_FRect;

namespace engine {

/// Drawing through an SDL_Renderer. Unrotated, unskewed quads take SDL's fast copy path; everything
/// else goes through textured triangles, so any affine transform draws right.
class SdlRenderer : public Renderer {
  public:
    ~SdlRenderer() override;
    Size getDesignSize() const override { return design_; }
    void beginFrame(Color4B clear) override;
    void endFrame() override;
    void drawTexture(Texture& tex, const Rect& srcPx, bool rotatedSource, Size size,
                     const AffineTransform& transform, Color4B color, BlendMode blend, bool flipX,
                     bool flipY) override;
    void drawSolidRect(Size size, const AffineTransform& transform, Color4B color, BlendMode blend) override;
    void drawTriangles(const std::vector<Vertex>& vertices, Texture* tex, BlendMode blend) override;
    void pushClip(const Rect& designRect) override;
    void popClip() override;
    TexturePtr createRenderTexture(int width, int height) override;
    Texture* setRenderTarget(Texture* target) override;
    void clear(Color4B color) override;
    PixelImage readPixels() override;

    SDL_Renderer* sdl() const { return renderer_; }
    /// The renderer whose textures Texture::getSdlTexture creates, and its generation number.
    static SdlRenderer* current();
    static uint64_t currentGeneration();

  protected:
    SdlRenderer(Size design);
    void adopt(SDL_Renderer* r);
    void applyClip();
    float targetHeight() const;
    /// The rectangle with corners (x0, y0) and (x1, y1) (target units, y down) on whole pixels; false
    /// when nothing of it is left.
    bool snappedRect(float x0, float y0, float x1, float y1, SDL_FRect& out) const;
    /// A design transform moved to where the design area sits on the current target.
    AffineTransform shifted(AffineTransform m) const;

    Size design_;
    SDL_Renderer* renderer_ = nullptr;
    ClipStack clips_;
    std::vector<Vertex> scratch_;
    std::vector<SDL_Vertex> sdlVertices_;
    std::vector<Vertex> shiftedVertices_;
    /// Where the design area's bottom-left sits on the screen, in design units (the letterbox bars).
    Vec2 screenShift_{0, 0};
    Texture* target_ = nullptr;
    float pixelScale_ = 1; ///< screen pixels per design unit
    PixelImage lastFrame_;
    bool keepFrame_ = true;
};

/// SDL's software renderer on an offscreen surface: what a window with SDL's software renderer shows.
class SdlSurfaceRenderer : public SdlRenderer {
  public:
    explicit SdlSurfaceRenderer(Size design);
    ~SdlSurfaceRenderer() override;
    void endFrame() override;

  private:
    SDL_Surface* surface_ = nullptr;
};

/// A window drawn by SDL's renderer.
class SdlWindowRenderer : public SdlRenderer, public WindowRenderer {
  public:
    SdlWindowRenderer(Size design, const WindowOptions& options);
    ~SdlWindowRenderer() override;
    bool ok() const { return window_ && renderer_; }
    Renderer& renderer() override { return *this; }
    const char* kind() const override { return "sdl"; }
    void beginFrame(Color4B clear) override;
    void endFrame() override;
};

} // namespace engine
