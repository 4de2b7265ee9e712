// Where the design area sits in a window, and the one mapping from window positions back to design
// coordinates that the mouse, the fingers and the drawing all share.
#pragma once

#include "engine/base/Types.h"

namespace engine {

/// The design area scaled uniformly into the window's drawable and centred, with bars where the
/// aspects differ. Offsets are whole design units, as the renderer's viewport takes them.
struct Letterbox {
    Size design{640, 960};
    float scale = 1;           ///< drawable pixels per design unit
    int offsetX = 0;           ///< design units from the drawable's left edge to the design area
    int offsetY = 0;           ///< design units from the drawable's top edge to the design area
    float pixelsPerPointX = 1; ///< drawable pixels per window point (above 1 on HiDPI screens)
    float pixelsPerPointY = 1;
    int drawableW = 640, drawableH = 960;

    /// The letterbox of a window `windowW` x `windowH` points whose drawable is `drawableW` x
    /// `drawableH` pixels (the same on ordinary screens). Degenerate sizes give a usable box.
    static Letterbox fit(Size design, int windowW, int windowH, int drawableW, int drawableH);

    /// A window position in points (y down, as mouse events give it) in design coordinates (y up).
    /// Positions outside the design area map outside it too.
    Vec2 windowToDesign(float x, float y) const;
    /// A finger position normalised to the window (0..1, y down) in design coordinates.
    Vec2 normalizedToDesign(float nx, float ny) const;
    /// The nearest point of the design area (edges included).
    Vec2 clampToDesign(Vec2 p) const;
    /// Whether a design point lies inside the design area (edges included).
    bool contains(Vec2 p) const;
    /// The design area in drawable pixels: left, top, width, height.
    Rect pixelRect() const;
};

} // namespace engine
