// The one drawing interface of the engine; backends are an SDL window, our own software renderer in
// memory (headless), SDL's renderer on an offscreen surface (to compare) and null.
#pragma once

#include "engine/base/Types.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// How a drawn colour mixes with what is below.
enum class BlendMode { Alpha, Additive, None };

/// One vertex of a triangle list: a position in design units, a colour, texture coordinates 0..1.
struct Vertex {
    Vec2 pos;
    Color4B color;
    Vec2 uv;
};

/// An RGBA image read back from a renderer, rows from the top.
struct PixelImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    /// The pixel at design coordinates (x right, y up from the bottom).
    Color4B at(int x, int yFromBottom) const;
};

/// Draws in design units with the origin at the bottom left.
class Renderer {
  public:
    virtual ~Renderer() = default;
    /// The design resolution this renderer draws into.
    virtual Size getDesignSize() const = 0;
    virtual void beginFrame(Color4B clear) = 0;
    virtual void endFrame() = 0;

    /// Draws a rectangle of a texture (srcPx in texture pixels, top-left origin as stored) as a quad of
    /// `size` units, placed by `transform` (quad-local units to design units). `rotatedSource` means the
    /// source rectangle holds the image turned 90 degrees clockwise, as atlases store rotated frames.
    virtual void drawTexture(Texture& tex, const Rect& srcPx, bool rotatedSource, Size size,
                             const AffineTransform& transform, Color4B color, BlendMode blend,
                             bool flipX = false, bool flipY = false) = 0;
    /// A rectangle of solid colour placed by a transform.
    virtual void drawSolidRect(Size size, const AffineTransform& transform, Color4B color,
                               BlendMode blend) = 0;
    /// A list of triangles (three vertices each) in design units, optionally textured.
    virtual void drawTriangles(const std::vector<Vertex>& vertices, Texture* tex, BlendMode blend) = 0;

    /// Clips further drawing to a rectangle in design units (intersected with the current clip).
    virtual void pushClip(const Rect& designRect) = 0;
    virtual void popClip() = 0;

    /// A texture that can be drawn into and then drawn like any other.
    virtual TexturePtr createRenderTexture(int width, int height) = 0;
    /// Redirects drawing to a render texture (null: back to the screen). Returns the previous target.
    virtual Texture* setRenderTarget(Texture* target) = 0;
    /// Fills the whole current target (screen or render texture) with a colour, ignoring clips.
    virtual void clear(Color4B color) = 0;

    /// Reads the last finished frame back (empty when the backend keeps no pixels).
    virtual PixelImage readPixels() = 0;
    /// Saves the last finished frame as PNG, replacing the file only once the picture is whole on disk;
    /// false (with a warning) when any step failed.
    virtual bool saveScreenshot(const std::string& path);
    /// The last finished frame as PNG bytes; false (with a warning) when there is none.
    bool encodeScreenshot(std::string& png);

    /// Counts of the last frame, for benchmarks and tests.
    int getDrawCalls() const { return drawCalls_; }
    /// A number no other renderer of this process has had: what a render texture belongs to.
    uint64_t serial() const { return serial_; }

  protected:
    Renderer() : serial_(nextSerial()) {}
    int drawCalls_ = 0;

  private:
    static uint64_t nextSerial() {
        static uint64_t last = 0;
        return ++last;
    }
    uint64_t serial_;
};

/// A renderer that draws nothing and keeps no pixels.
std::unique_ptr<Renderer> createNullRenderer(Size designSize);
/// Our own software renderer drawing into memory: headless, screenshots work. It draws on `threads`
/// threads (0: one per core the process may run on, at most four).
std::unique_ptr<Renderer> createOffscreenRenderer(Size designSize, int threads = 0);
/// SDL's software renderer on an offscreen surface: draws what a window with SDL's software
/// renderer shows, to compare the two backends.
std::unique_ptr<Renderer> createSdlSurfaceRenderer(Size designSize);

/// What draws a window: SDL's renderer, the engine's own rasterizer, or (Auto) SDL's only where it
/// has a hardware renderer that is not a software rasteriser.
enum class WindowDrawing { Auto, Sdl, Engine };

/// Options of a window renderer.
struct WindowOptions {
    std::string title = "Window";
    int scale = 1; ///< initial window size as a multiple... of half the design size when 0
    bool fullscreen = false;
    WindowDrawing drawing = WindowDrawing::Auto;
    /// SDL's software renderer rather than an accelerated one (set from what SDL offers when the
    /// window is created through createWindowRenderer).
    bool software = true;
};
class WindowRenderer;
/// A renderer that letterboxes the design size into a resizable window, drawn as `options.drawing`
/// picks; null (with a warning) when no window can be opened. `why` (when given) says which
/// renderer was picked and why.
std::unique_ptr<WindowRenderer> createWindowRenderer(Size designSize, const WindowOptions& options,
                                                     std::string* why = nullptr);

} // namespace engine
