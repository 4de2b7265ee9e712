// One full-screen, touch-swallowing layer that can be put over the running scene.
#pragma once

#include "engine/widgets/Layout.h"

/// The screen mask: at most one exists, and it is forgotten as soon as it leaves its scene.
class ScreenMask {
  public:
    /// Replaces any mask shown by a new one of the design size, black at opacity, at z-order order on
    /// the running scene; returns it (null without a running scene).
    static engine::widgets::LayoutPtr show(int opacity = 0, int order = 1000);
    /// Removes the mask with clean-up, if one is shown.
    static void hide();
    /// The mask now shown, or null.
    static engine::widgets::LayoutPtr current();

  private:
    static inline std::weak_ptr<engine::widgets::Layout> mask_;
};
