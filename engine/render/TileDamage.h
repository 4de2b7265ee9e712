// Which tiles of a kept screen must be drawn again: a tile keeps last frame's pixels when the draw
// calls that reach it are the same calls, in the same order and under the same clip, as last frame's.
#pragma once

#include "engine/render/Raster.h"

#include <cstdint>
#include <vector>

namespace engine::raster {

/// A 64-bit hash step: folds one word into h.
inline uint64_t hashMix(uint64_t h, uint64_t v) {
    v *= 0x9E3779B97F4A7C15ull;
    v ^= v >> 32;
    h = (h ^ v) * 0xD6E8FEB86659FD93ull;
    return h ^ (h >> 32);
}

class TileDamage {
  public:
    /// Tiles are this many pixels square.
    static constexpr int TILE = 32;

    /// Starts a frame on a target of w x h pixels. `settings` stands for whatever else changes how
    /// calls draw; a new size or new settings, like forget(), make every tile dirty.
    void begin(int w, int h, uint64_t settings);
    /// One draw call, in drawing order: every pixel it may touch lies in `box` (already inside
    /// `clip`), and `hash` stands for everything else it draws from.
    void add(const IRect& box, const IRect& clip, uint64_t hash);
    /// Ends the frame's calls: each tile is dirty when its calls differ from last frame's.
    void finish();
    /// The pixels no longer hold what the last frame drew: the next frame draws every tile.
    void forget() { valid_ = false; }

    int tileRows() const { return rows_; }
    /// The dirty tiles of one tile row, neighbours joined into one rectangle each, left to right.
    const IRect* runsBegin(int row) const { return runs_.data() + runStart_[size_t(row)]; }
    const IRect* runsEnd(int row) const { return runs_.data() + runStart_[size_t(row) + 1]; }
    /// Dirty tiles and all tiles of the last finished frame.
    int dirtyTiles() const { return dirty_; }
    int tiles() const { return cols_ * rows_; }

  private:
    IRect tileRect(int tx, int ty) const;

    int width_ = 0, height_ = 0, cols_ = 0, rows_ = 0;
    uint64_t settings_ = 0;
    bool valid_ = false;
    std::vector<uint64_t> now_, last_;
    std::vector<IRect> runs_;
    std::vector<size_t> runStart_;
    int dirty_ = 0;
};

} // namespace engine::raster
