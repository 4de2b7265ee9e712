// The clip rectangles of a renderer, shared by every backend: nested clips intersect, and a render
// texture starts unclipped while the screen's clips wait for drawing to come back to the screen.
#pragma once

#include "engine/base/Types.h"

#include <vector>

namespace engine {

/// A renderer's clips in design units; the backend turns the current one into its own scissor.
class ClipStack {
  public:
    /// Clips further drawing to r, intersected with the current clip.
    void push(const Rect& r) { clips_.push_back(clips_.empty() ? r : clips_.back().intersection(r)); }
    /// Goes back to the clip before the last push (none left: unclipped).
    void pop() {
        if (!clips_.empty()) clips_.pop_back();
    }
    /// The current clip, or null while drawing is unclipped.
    const Rect* current() const { return clips_.empty() ? nullptr : &clips_.back(); }
    /// Forgets every clip, the screen's included (a new frame).
    void clear() {
        clips_.clear();
        screenClips_.clear();
    }
    /// The target changes between the screen and render textures (not called when it stays the
    /// same): a render texture starts unclipped, and the screen gets its clips back afterwards.
    void switchTarget(bool fromTexture, bool toTexture) {
        if (!fromTexture && toTexture) screenClips_ = std::move(clips_);
        clips_.clear();
        if (fromTexture && !toTexture) clips_ = std::move(screenClips_);
    }

  private:
    std::vector<Rect> clips_;
    std::vector<Rect> screenClips_;
};

} // namespace engine
