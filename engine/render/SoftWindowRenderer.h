// A window drawn by the engine's own rasterizer and presented through one SDL streaming texture.
#pragma once

#include "engine/render/SoftRenderer.h"
#include "engine/render/WindowRenderer.h"

struct SDL_Texture;

namespace engine {

/// Draws at the window's pixel size (the letterbox's scale, at most twice the design size, so text
/// and edges stay sharp), then hands the frame to SDL as one texture placed in the letterbox: SDL
/// only copies it, which even its software renderer does cheaply.
class SoftWindowRenderer : public SoftRenderer, public WindowRenderer {
  public:
    /// The largest screen scale drawn; a larger window stretches the frame.
    static constexpr float MAX_SCALE = 2;

    SoftWindowRenderer(Size design, const WindowOptions& options);
    ~SoftWindowRenderer() override;
    bool ok() const { return window_ && output_; }
    Renderer& renderer() override { return *this; }
    const char* kind() const override { return "engine"; }
    void beginFrame(Color4B clear) override;
    void endFrame() override;

  private:
    SDL_Texture* frame_ = nullptr;
    int frameW_ = 0, frameH_ = 0;
    Color4B clear_{0, 0, 0, 255};
};

} // namespace engine
