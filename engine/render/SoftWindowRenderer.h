// A window drawn by the engine's own rasterizer, its frames written straight into the window's
// surface: only the parts that changed are copied and handed to the display.
#pragma once

#include "engine/render/SoftRenderer.h"
#include "engine/render/WindowRenderer.h"

#include <atomic>
#include <cstdint>
#include <vector>

struct SDL_Rect;
struct SDL_Surface;
union SDL_Event;

namespace engine {

/// Draws at the window's pixel size (the letterbox's scale, at most twice the design size, so text
/// and edges stay sharp) and writes the frame into the window's surface in the letterbox. A frame
/// that redrew only some tiles copies and shows only those; a new surface, a window shown again or
/// uncovered, or a frame redrawn whole shows everything, bars included.
class SoftWindowRenderer : public SoftRenderer, public WindowRenderer {
  public:
    /// The largest screen scale drawn; a larger window stretches the frame.
    static constexpr float MAX_SCALE = 2;

    SoftWindowRenderer(Size design, const WindowOptions& options);
    ~SoftWindowRenderer() override;
    bool ok() const { return window_ != nullptr; }
    Renderer& renderer() override { return *this; }
    const char* kind() const override { return "engine"; }
    void beginFrame(Color4B clear) override;
    void endFrame() override;

    /// Pixels of the window's surface handed to the display by the last frame (for tests and
    /// benchmarks), and whether that frame showed all of it.
    long shownPixels() const { return shownPixels_; }
    bool shownWhole() const { return shownWhole_; }

  private:
    static int watchEvents(void* self, SDL_Event* event);
    /// Writes the frame's pixels from (x0, y0) to (x1, y1) into the surface, the frame's top left
    /// at (atX, atY).
    void put(SDL_Surface* surface, int atX, int atY, int x0, int y0, int x1, int y1);
    /// In a page, shows a frame drawn one to one straight from memory on the canvas: the changed
    /// rectangles only, without SDL's copy of the whole surface. False when the frame must be
    /// stretched, which SDL's surface does.
    bool presentToCanvas();

    Color4B clear_{0, 0, 0, 255};
    SDL_Surface* lastSurface_ = nullptr;
    int lastW_ = 0, lastH_ = 0, lastX_ = 0, lastY_ = 0;
    std::atomic<bool> showWhole_{true}; ///< set when the window needs all of it shown again
    std::vector<SDL_Rect> rects_;       ///< the parts of the surface shown
    long shownPixels_ = 0;
    bool shownWhole_ = false;
    bool warned_ = false;
    std::vector<uint32_t> canvas_; ///< in a page: the canvas's pixels, RGBA bytes
    int canvasW_ = 0, canvasH_ = 0;
    std::vector<int> canvasRects_; ///< x, y, w, h of each rectangle shown on the canvas
};

} // namespace engine
