// The game in a web page: the browser runs the frames, the canvas follows the viewport at the device's
// pixel ratio, and the page's visibility pauses the game.
#pragma once

namespace engine::platform {

class WindowLoop;

/// Hands the loop to the browser, which runs one frame per display refresh. In a page this never
/// returns (the stack is unwound: what the loop uses must live on the heap); when the loop ends, the
/// page is told through its `pippaloEnded` function. Elsewhere it runs the loop to its end.
void runInBrowser(WindowLoop& loop);

/// The canvas's pixel size for a viewport of `cssW` x `cssH` CSS pixels at `pixelRatio`: the
/// viewport at the ratio, lowered so that the design area is drawn at most `maxScale` times its size
/// (the browser stretches that picture, as a large window does).
void canvasPixelSize(float designW, float designH, double cssW, double cssH, double pixelRatio, int& w,
                     int& h, double maxScale = 2);

/// The largest scale a page draws the design at: twice its size while frames keep their pace, and a
/// step lower each time they have come late for a while (a slow phone), down to the design size. It
/// stays lowered for the visit: going back up would only find the same pace again.
class DrawScale {
  public:
    static constexpr double MAX = 2, MIN = 1, STEP = 0.25;
    /// Takes the interval since the last frame, in milliseconds, and gives the scale to draw at.
    double frame(double intervalMs);
    double scale() const { return scale_; }

  private:
    double scale_ = MAX;
    double average_ = 1000.0 / 60;
    double lateFor_ = 0;
};

} // namespace engine::platform
