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
/// viewport at the ratio, lowered so that the design area is drawn at most twice its size (the
/// browser stretches that picture, as a large window does).
void canvasPixelSize(float designW, float designH, double cssW, double cssH, double pixelRatio, int& w,
                     int& h);

} // namespace engine::platform
