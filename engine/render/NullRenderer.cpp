// A renderer that draws nothing: for logic-only tests and benchmarks of everything but drawing.
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// Accepts the drawing calls of a renderer and draws nothing. It keeps only the design size, a
// count of draw calls that beginFrame sets back to zero, and the current render target, so code
// that counts draws or switches targets still gets consistent answers. The class is local to this
// file, and createNullRenderer hands it out.
class NullRenderer : public Renderer {
  public:
    explicit NullRenderer(Size s) : design_(s) {}
    Size getDesignSize() const override { return design_; }
    void beginFrame(Color4B) override { drawCalls_ = 0; }
    void endFrame() override {}
    void drawTexture(Texture&, const Rect&, bool, Size, const AffineTransform&, Color4B, BlendMode, bool,
                     bool) override {
        ++drawCalls_;
    }
    void drawSolidRect(Size, const AffineTransform&, Color4B, BlendMode) override { ++drawCalls_; }
    void drawTriangles(const std::vector<Vertex>&, Texture*, BlendMode) override { ++drawCalls_; }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    TexturePtr createRenderTexture(int w, int h) override { return Texture::wrapTarget(nullptr, w, h, 0); }
    // Returns the target that was set before, so a caller can put it back when done.
    Texture* setRenderTarget(Texture* t) override {
        Texture* p = target_;
        target_ = t;
        return p;
    }
    void clear(Color4B) override {}
    PixelImage readPixels() override { return {}; }

  private:
    Size design_;
    Texture* target_ = nullptr;
};
} // namespace

std::unique_ptr<Renderer> createNullRenderer(Size designSize) {
    return std::make_unique<NullRenderer>(designSize);
}

} // namespace engine
