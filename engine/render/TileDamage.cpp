// Tile hashes of two frames compared, and the dirty tiles joined into runs along each tile row.
#include "engine/render/TileDamage.h"

#include <algorithm>

namespace engine::raster {

namespace {
// A tile that no call reaches keeps this value, so it compares equal while it stays empty and
// differs once a call arrives or leaves.
constexpr uint64_t kEmptyTile = 0x243F6A8885A308D3ull;

// Casting through uint32_t first keeps a negative y from sign-extending over the x half of the
// word.
uint64_t hashRect(const IRect& r) {
    return hashMix(hashMix(0, uint64_t(uint32_t(r.x0)) << 32 | uint32_t(r.y0)),
                   uint64_t(uint32_t(r.x1)) << 32 | uint32_t(r.y1));
}
} // namespace

// Tiles on the right and bottom edges are cut to the target: at width 100, tile 3 spans x 96 to
// 100.
IRect TileDamage::tileRect(int tx, int ty) const {
    return IRect{tx * TILE, ty * TILE, std::min(width_, (tx + 1) * TILE), std::min(height_, (ty + 1) * TILE)};
}

void TileDamage::begin(int w, int h, uint64_t settings) {
    // Must run before the members are overwritten, since it compares against the previous frame's
    // size and settings.
    if (w != width_ || h != height_ || settings != settings_) valid_ = false;
    width_ = std::max(0, w), height_ = std::max(0, h), settings_ = settings;
    cols_ = (width_ + TILE - 1) / TILE, rows_ = (height_ + TILE - 1) / TILE;
    now_.assign(size_t(cols_) * size_t(rows_), kEmptyTile);
}

void TileDamage::add(const IRect& box, const IRect& clip, uint64_t hash) {
    const IRect b = box.intersect(IRect{0, 0, width_, height_});
    if (b.empty()) return;
    // The far edge is exclusive, hence the -1: a box from 30 to 64 touches tiles 0 and 1, not 2.
    for (int ty = b.y0 / TILE; ty <= (b.y1 - 1) / TILE; ++ty) {
        uint64_t* row = now_.data() + size_t(ty) * size_t(cols_);
        for (int tx = b.x0 / TILE; tx <= (b.x1 - 1) / TILE; ++tx) {
            const IRect t = tileRect(tx, ty);
            // A call clipped inside the tile draws only that part of it: the part is part of the call.
            row[tx] = clip.contains(t) ? hashMix(row[tx], hash)
                                       : hashMix(row[tx], hash ^ hashRect(clip.intersect(t)));
        }
    }
}

void TileDamage::finish() {
    // The size check also keeps the indexing of last_ below in range.
    const bool all = !valid_ || last_.size() != now_.size();
    runs_.clear();
    runStart_.assign(size_t(rows_) + 1, 0);
    dirty_ = 0;
    for (int ty = 0; ty < rows_; ++ty) {
        runStart_[size_t(ty)] = runs_.size();
        const size_t at = size_t(ty) * size_t(cols_);
        for (int tx = 0; tx < cols_;) {
            if (!all && now_[at + size_t(tx)] == last_[at + size_t(tx)]) {
                ++tx;
                continue;
            }
            const int first = tx;
            while (tx < cols_ && (all || now_[at + size_t(tx)] != last_[at + size_t(tx)]))
                ++tx;
            dirty_ += tx - first;
            const IRect a = tileRect(first, ty), b = tileRect(tx - 1, ty);
            runs_.push_back(IRect{a.x0, a.y0, b.x1, b.y1});
        }
    }
    // The extra entry closes the last row, as runsEnd reads the start of the row after.
    runStart_[size_t(rows_)] = runs_.size();
    // This frame's hashes become the next comparison's base; begin() refills the swapped-out
    // buffer.
    now_.swap(last_);
    valid_ = true;
}

} // namespace engine::raster
