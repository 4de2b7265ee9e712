// Outlines from each row's first and last visible texel, and the cache that keeps them.
#include "engine/render/TexelOutline.h"

#include "engine/render/TileDamage.h"

#include <algorithm>
#include <cmath>

namespace engine::raster {

namespace {
/// So many outlines are kept at most; past it the cache starts afresh (labels make new images).
constexpr size_t kMaxOutlines = 4096;
} // namespace

TexelOutline outlineOf(const Image& img, const IRect& rect) {
    const IRect r = rect.intersect(IRect{0, 0, img.width, img.height});
    TexelOutline none;
    if (r.empty() || img.opaque) return none;
    // The largest x, x + y, y, y - x, -x, -x - y, -y and x - y over the corners of every visible
    // texel (directions counterclockwise from +x, v down).
    double h[8];
    std::fill(h, h + 8, -1e30);
    bool any = false;
    for (int y = r.y0; y < r.y1; ++y) {
        const Pixel* row = img.row(y);
        int first = r.x0;
        while (first < r.x1 && (row[first] >> 24) == 0)
            ++first;
        if (first == r.x1) continue;
        int last = r.x1 - 1;
        while ((row[last] >> 24) == 0)
            --last;
        any = true;
        // Grown by half a texel on every side.
        const double xl = first - 0.5, xr = last + 1.5, yt = y - 0.5, yb = y + 1.5;
        h[0] = std::max(h[0], xr);
        h[1] = std::max(h[1], xr + yb);
        h[2] = std::max(h[2], yb);
        h[3] = std::max(h[3], yb - xl);
        h[4] = std::max(h[4], -xl);
        h[5] = std::max(h[5], -xl - yt);
        h[6] = std::max(h[6], -yt);
        h[7] = std::max(h[7], xr - yt);
    }
    if (!any) return none;
    // Inside the rectangle, and each slanted side no further out than the corner it cuts.
    h[0] = std::min(h[0], double(r.x1)), h[2] = std::min(h[2], double(r.y1));
    h[4] = std::min(h[4], -double(r.x0)), h[6] = std::min(h[6], -double(r.y0));
    h[1] = std::min(h[1], h[0] + h[2]), h[3] = std::min(h[3], h[2] + h[4]);
    h[5] = std::min(h[5], h[4] + h[6]), h[7] = std::min(h[7], h[6] + h[0]);
    static constexpr double dx[8] = {1, 1, 0, -1, -1, -1, 0, 1}, dy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    TexelOutline o;
    o.count = 8;
    for (int k = 0; k < 8; ++k) {
        const int n = (k + 1) % 8;
        const double det = dx[k] * dy[n] - dy[k] * dx[n];
        o.u[k] = float((h[k] * dy[n] - dy[k] * h[n]) / det);
        o.v[k] = float((dx[k] * h[n] - h[k] * dx[n]) / det);
    }
    double area = 0;
    for (int k = 0; k < 8; ++k) {
        const int n = (k + 1) % 8;
        area += double(o.u[k]) * o.v[n] - double(o.u[n]) * o.v[k];
    }
    const double whole = double(r.x1 - r.x0) * double(r.y1 - r.y0);
    return std::fabs(area) / 2 <= 0.9 * whole ? o : none;
}

size_t TexelOutlines::KeyHash::operator()(const Key& k) const {
    uint64_t h = hashMix(k.stamp, uint64_t(uint32_t(k.r.x0)) << 32 | uint32_t(k.r.y0));
    return size_t(hashMix(h, uint64_t(uint32_t(k.r.x1)) << 32 | uint32_t(k.r.y1)));
}

const TexelOutline& TexelOutlines::get(const Image& img, const IRect& r) {
    const Key key{img.stamp.value, r};
    if (auto it = known_.find(key); it != known_.end()) return it->second;
    if (known_.size() >= kMaxOutlines) known_.clear();
    return known_.emplace(key, outlineOf(img, r)).first->second;
}

} // namespace engine::raster
