// The offscreen software renderer: our own rasterizer drawing into premultiplied pixels in memory.
#pragma once

#include "engine/render/BandWorkers.h"
#include "engine/render/ClipStack.h"
#include "engine/render/Raster.h"
#include "engine/render/Renderer.h"
#include "engine/render/TexelOutline.h"
#include "engine/render/TileDamage.h"

#include <memory>
#include <vector>

namespace engine {

/// Draws headless frames. Axis-aligned unscaled sprites are straight row copies; everything else
/// (turned, scaled, skewed, triangles) goes through one convex-polygon rasterizer (nearest
/// sampling, bilinear where a texture is enlarged), so any affine transform draws right.
///
/// Draw calls are recorded and drawn when the target is finished with (the end of the frame, a
/// switch of render target, a read-back): the target is cut into bands of rows that several threads
/// draw at once. Each pixel sees the same calls in the same order either way, so the picture does
/// not depend on the number of threads.
///
/// The screen keeps its pixels from frame to frame, and a frame redraws only the tiles whose calls
/// differ from the last frame's (the same calls draw the same pixels). A frame that draws the screen
/// in more than one go (a render texture drawn in between, a read-back) draws all of it.
class SoftRenderer : public Renderer {
  public:
    /// `threads` 0 picks one per core, at most four.
    explicit SoftRenderer(Size design, int threads = 0);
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

    /// Screen pixels per design unit (1 unless set): the screen target is the design size times
    /// this, while readPixels still gives the design size, averaged down. Takes effect at once, so
    /// set it between frames.
    void setScreenScale(float scale);
    float screenScale() const { return screenScale_; }

    int threads() const { return workers_.threads(); }

    /// Whether frames redraw only what changed (on unless turned off, which tests and benchmarks do
    /// to compare). Takes effect at the next frame.
    void setRedrawChangesOnly(bool on) { redrawChangesOnly_ = on; }
    /// The same for every renderer made from now on in this process (on unless turned off), so that a
    /// benchmark can compare a whole game drawn both ways through the unchanged executable.
    static void setRedrawChangesOnlyByDefault(bool on);
    /// Tiles redrawn by the last frame, and the tiles of the screen.
    int redrawnTiles() const { return redrawnTiles_; }
    int screenTiles() const;
    /// One thread per core this process may run on, at most four.
    static int defaultThreads();

  protected:
    /// The screen's pixels as last drawn.
    const raster::Image& screen() const { return *screen_; }
    /// What the last frame redrew, when it redrew only what changed (false: all of the screen).
    bool redrewChangesOnly() const { return lastFrameTracked_; }
    const raster::TileDamage& damage() const { return damage_; }

  private:
    /// One recorded draw call, in target pixels.
    struct Op {
        enum class Kind : uint8_t { Fill, Copy, Polygon } kind = Kind::Fill;
        raster::Blend blend = raster::Blend::Over;
        bool mirrorX = false, mirrorY = false;
        uint8_t corners = 0;
        uint8_t outline = 0;  ///< corners after the polygon's own that limit what it draws
        raster::IRect clip;   ///< the clip it was drawn under
        raster::IRect box;    ///< every pixel it may touch lies in here
        raster::IRect rect;   ///< a fill's rectangle, a copy's destination
        raster::IRect texels; ///< a polygon's texels
        int sx = 0, sy = 0;   ///< a copy's first texel
        raster::Pixel color = 0;
        uint32_t firstCorner = 0;
        uint64_t hash = 0;                          ///< stands for everything it draws from but its clip
        std::shared_ptr<const raster::Image> image; ///< held until drawn
    };

    float targetHeight() const { return float(targetImage_->height); }
    raster::IRect targetBounds() const {
        return raster::IRect{0, 0, targetImage_->width, targetImage_->height};
    }
    void applyClip();
    /// Target pixels per design unit: the screen's scale, or 1 on a render texture.
    float unit() const { return target_ ? 1.f : screenScale_; }
    /// A fill or a copy of the target pixels `r`, once the pending clear is settled; `replaces`
    /// says it hides every pixel below it.
    Op rectOp(Op::Kind kind, raster::Blend blend, const raster::IRect& r, raster::Pixel color, bool replaces);
    void record(Op op);
    void recordPolygon(const raster::Corner* corners, int count, std::shared_ptr<const raster::Image> image,
                       const raster::IRect& texels, raster::Blend blend,
                       const raster::Corner* outline = nullptr, int outlineCount = 0);
    /// Draws what was recorded for the current target.
    void flush();
    /// Draws the frame's calls on the screen, only in the tiles that changed.
    void flushChanges();
    uint64_t hashOf(const Op& op) const;
    void drawOp(const Op& op, const raster::IRect& band) const;
    /// Records the screen's clear colour, unless `cover` (target pixels) is about to replace every
    /// pixel of the screen anyway.
    void settleClear(const raster::IRect* cover = nullptr);

    Size design_;
    float screenScale_ = 1;
    std::shared_ptr<raster::Image> screen_;
    std::shared_ptr<raster::Image> targetImage_;
    Texture* target_ = nullptr;
    ClipStack clips_;
    raster::IRect clip_; ///< the current clip in target pixels
    bool clearPending_ = false;
    raster::Pixel clearColor_ = 0;
    std::vector<Op> ops_;
    std::vector<raster::Corner> corners_;
    BandWorkers workers_;
    raster::TileDamage damage_;
    raster::TexelOutlines outlines_;
    bool redrawChangesOnly_;
    bool screenDrawnThisFrame_ = false; ///< the screen was drawn in an earlier go this frame
    bool lastFrameTracked_ = false;
    int redrawnTiles_ = 0;
};

} // namespace engine
