// The software renderer: turns the engine's draw calls (design units, y up) into recorded raster
// calls on the current target (pixels, y down), keeping clips and render targets, and draws them in
// bands.
#include "engine/render/SoftRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/TexelOutline.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace engine {

namespace {

// Any mode other than Additive and None, present or added later, draws as Over.
raster::Blend toRaster(BlendMode b) {
    switch (b) {
    case BlendMode::Additive:
        return raster::Blend::Add;
    case BlendMode::None:
        return raster::Blend::Copy;
    default:
        return raster::Blend::Over;
    }
}

/// The pixels whose centres lie in [lo, hi).
std::pair<int, int> centresIn(float lo, float hi) {
    // The clamp comes first because converting a float beyond int's range is undefined. From 0.5
    // to 2.5 gives {0, 2}: pixels 0 and 1, whose centres are at 0.5 and 1.5. As the upper end is
    // left out, two rectangles sharing an edge never both claim a pixel.
    lo = std::clamp(lo, -1e6f, 1e6f), hi = std::clamp(hi, -1e6f, 1e6f);
    return {int(std::ceil(lo - 0.5f)), int(std::ceil(hi - 0.5f))};
}

/// The target pixels an axis-aligned rectangle (design corners p0, p1) covers.
raster::IRect coveredPixels(Vec2 p0, Vec2 p1, float H) {
    // A mirroring transform can put p1 left of or below p0, so the corners are sorted here. The y
    // range also swaps ends when flipped: in a target 100 high, design y 10 to 30 becomes rows 70
    // to 90.
    auto [x0, x1] = centresIn(std::min(p0.x, p1.x), std::max(p0.x, p1.x));
    auto [y0, y1] = centresIn(H - std::max(p0.y, p1.y), H - std::min(p0.y, p1.y));
    return raster::IRect{x0, y0, x1, y1};
}

/// The bottom-left, bottom-right, top-right and top-left corners of a quad of `size` units placed
/// by `m`, in the pixels of a target `H` high, with their texture coordinates (none: 0).
void placeQuad(raster::Corner (&q)[4], Size size, const AffineTransform& m, float H, const Vec2* uv,
               raster::Pixel color) {
    // placeOutline reads corners 0, 1 and 3 as the origin and the two edges from it, so this order
    // has to hold.
    const Vec2 local[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = m.apply(local[i]);
        q[i] = raster::Corner{p.x, H - p.y, uv ? uv[i].x : 0, uv ? uv[i].y : 0, color};
    }
}

/// Rows per band: enough that a band's share of each call's set-up stays small, few enough that
/// the threads can even out.
constexpr int kBandRows = 64;

/// Frames of at least so many texels are drawn inside the outline of their visible texels.
constexpr int kOutlineTexels = 32 * 32;

/// A texel outline placed where the quad `q` (whose corners carry their texel coordinates) puts
/// its texels; the number of corners (0 when the quad's texels cannot be placed).
int placeOutline(raster::Corner (&out)[8], const raster::TexelOutline& o, const raster::Corner (&q)[4]) {
    if (o.count == 0) return 0;
    // The affine map from texel coordinates to target pixels, through corners 0, 1 and 3.
    const double du1 = q[1].u - q[0].u, dv1 = q[1].v - q[0].v, du3 = q[3].u - q[0].u, dv3 = q[3].v - q[0].v;
    // Zero when the two edges are parallel in texel space or one has no length; the map cannot be
    // solved then, and the caller falls back to the plain quad.
    const double det = du1 * dv3 - du3 * dv1;
    if (std::fabs(det) < 1e-9) return 0;
    const double dx1 = q[1].x - q[0].x, dy1 = q[1].y - q[0].y, dx3 = q[3].x - q[0].x, dy3 = q[3].y - q[0].y;
    // Cramer's rule: xu and xv are the pixels moved in x per texel of u and v, yu and yv those in
    // y. A 64 x 64 frame drawn at twice its size, with corner 0 at pixel (0, 128) and texel (0,
    // 64), gives xu = yv = 2 and xv = yu = 0. The outline texel (10, 20) then lands on pixel (20,
    // 128 - 2 * 44) = (20, 40).
    const double xu = (dx1 * dv3 - dx3 * dv1) / det, xv = (dx3 * du1 - dx1 * du3) / det;
    const double yu = (dy1 * dv3 - dy3 * dv1) / det, yv = (dy3 * du1 - dy1 * du3) / det;
    for (int i = 0; i < o.count; ++i) {
        const double u = o.u[i] - q[0].u, v = o.v[i] - q[0].v;
        out[i] = raster::Corner{float(q[0].x + xu * u + xv * v), float(q[0].y + yu * u + yv * v), o.u[i],
                                o.v[i], q[0].color};
    }
    return o.count;
}

} // namespace

// The thread count used when the constructor gets none. On Linux the process's CPU mask wins over
// the hardware's count, so a process held to 2 of 16 CPUs gets 2. hardware_concurrency may return
// 0, which the clamp lifts to 1; the upper limit is 4.
int SoftRenderer::defaultThreads() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 1; // a page without threads draws on its one thread
#endif
    int n = int(std::thread::hardware_concurrency());
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) n = CPU_COUNT(&set);
#endif
    return std::clamp(n, 1, 4);
}

namespace {
// Read once by each constructor, so a change affects only renderers made afterwards.
std::atomic<bool> redrawChangesOnlyByDefault{true};
} // namespace

void SoftRenderer::setRedrawChangesOnlyByDefault(bool on) {
    redrawChangesOnlyByDefault = on;
}

// A thread count of 0 or less picks defaultThreads(). The screen starts at one pixel per design
// unit and is the first target; applyClip then opens the clip to all of it.
SoftRenderer::SoftRenderer(Size design, int threads)
    : design_(design), screen_(std::make_shared<raster::Image>(int(std::lround(design.width)),
                                                               int(std::lround(design.height)))),
      targetImage_(screen_), workers_(threads > 0 ? threads : defaultThreads()),
      redrawChangesOnly_(redrawChangesOnlyByDefault) {
    applyClip();
}

void SoftRenderer::setScreenScale(float scale) {
    scale = std::clamp(scale, 0.05f, 8.f);
    const int w = std::max(1, int(std::lround(design_.width * scale)));
    const int h = std::max(1, int(std::lround(design_.height * scale)));
    screenScale_ = scale;
    // Different scales can round to the same pixel size; the image and what was recorded for it
    // then stay usable.
    if (w == screen_->width && h == screen_->height) return;
    const bool onScreen = targetImage_ == screen_;
    // Recorded calls hold pixel positions of the old size, and the damage tiles describe an image
    // that is about to be replaced, so neither can carry over.
    ops_.clear();
    corners_.clear();
    damage_.forget();
    screen_ = std::make_shared<raster::Image>(w, h);
    // targetImage_ shares ownership of the image, so without this, drawing would go on into the
    // old screen. A render texture that is the current target stays the target.
    if (onScreen) targetImage_ = screen_;
    applyClip();
}

// Finishes what was left over before starting anew. The flush has to come before the flag is
// reset, because drawing to the screen sets it; clips still pushed from the last frame are
// dropped.
void SoftRenderer::beginFrame(Color4B clearColor) {
    setRenderTarget(nullptr);
    flush();
    screenDrawnThisFrame_ = false;
    drawCalls_ = 0;
    clips_.clear();
    applyClip();
    clear(clearColor);
}

void SoftRenderer::endFrame() {
    setRenderTarget(nullptr);
    // A frame that drew nothing still has its clear waiting, and it must be in the list before the
    // list is drawn.
    settleClear();
    // Comparing with the last frame works only if the list holds the whole frame. Switching to a
    // render texture or calling readPixels in mid-frame flushes part of it, and such a frame is
    // then drawn in full.
    lastFrameTracked_ = redrawChangesOnly_ && !screenDrawnThisFrame_;
    if (lastFrameTracked_) {
        flushChanges();
    } else {
        flush();
        redrawnTiles_ = screenTiles();
    }
    // Another endFrame without a beginFrame between them takes the plain flush.
    screenDrawnThisFrame_ = true;
}

// Turns a waiting clear into a recorded fill, and so has to run before the next call is recorded,
// or the fill would land on top of it. `cover` names the pixels which that next call overwrites
// completely; if they include the whole screen, the clear is dropped as invisible.
void SoftRenderer::settleClear(const raster::IRect* cover) {
    if (!clearPending_) return;
    clearPending_ = false;
    const raster::IRect all{0, 0, screen_->width, screen_->height};
    if (cover && cover->contains(all)) return;
    Op op;
    op.kind = Op::Kind::Fill;
    op.blend = raster::Blend::Copy;
    // The clip is the whole screen, not clip_: a clear ignores the clips in force.
    op.clip = op.box = op.rect = all;
    op.color = clearColor_;
    ops_.push_back(
        std::move(op)); // recorded under the screen, which is the target whenever a clear is pending
}

// Starts a Fill or Copy and settles the waiting clear. `replaces` says that the result does not
// depend on the pixels below. Only the part inside the clip counts as cover: an opaque background
// drawn under a smaller clip leaves the clear in place.
SoftRenderer::Op SoftRenderer::rectOp(Op::Kind kind, raster::Blend blend, const raster::IRect& r,
                                      raster::Pixel color, bool replaces) {
    const raster::IRect drawn = r.intersect(clip_);
    settleClear(replaces && !target_ ? &drawn : nullptr);
    Op op;
    op.kind = kind;
    op.blend = blend;
    op.clip = clip_;
    op.box = op.rect = r;
    op.color = color;
    return op;
}

// Cuts the box to the clip and drops calls that touch nothing. The box is what flush and
// flushChanges test against bands and tiles, while op.rect stays uncut so that a copy's source
// keeps its alignment.
void SoftRenderer::record(Op op) {
    op.box = op.box.intersect(op.clip);
    if (op.box.empty()) return;
    ops_.push_back(std::move(op));
}

// Corners go into the shared corners_ list, the outline's right behind the polygon's. The op keeps
// an index instead of a pointer, since the list may move as it grows.
void SoftRenderer::recordPolygon(const raster::Corner* c, int count,
                                 std::shared_ptr<const raster::Image> image, const raster::IRect& texels,
                                 raster::Blend blend, const raster::Corner* outline, int outlineCount) {
    const raster::Corner* edge = outline ? outline : c;
    const int edges = outline ? outlineCount : count;
    float x0 = edge[0].x, x1 = edge[0].x, y0 = edge[0].y, y1 = edge[0].y;
    for (int i = 1; i < edges; ++i)
        x0 = std::min(x0, edge[i].x), x1 = std::max(x1, edge[i].x), y0 = std::min(y0, edge[i].y),
        y1 = std::max(y1, edge[i].y);
    // Written as a negated test because comparisons with NaN are false, so a NaN extent is turned
    // away too.
    if (!(x1 - x0 < 1e6f && y1 - y0 < 1e6f)) return; // not finite, or far beyond any target
    auto [px0, px1] = centresIn(x0, x1);
    auto [py0, py1] = centresIn(y0, y1);
    Op op;
    op.kind = Op::Kind::Polygon;
    op.blend = blend;
    op.clip = clip_;
    // One pixel more than the centre rule gives: x from 0.4 to 10.2 makes 0 to 11. The box only
    // selects bands and tiles, so too large costs a little work, while too small would lose
    // pixels.
    op.box = raster::IRect{px0, py0, px1 + 1, py1 + 1};
    op.texels = texels;
    op.image = std::move(image);
    op.corners = uint8_t(count);
    op.outline = uint8_t(outline ? outlineCount : 0);
    op.firstCorner = uint32_t(corners_.size());
    corners_.insert(corners_.end(), c, c + count);
    if (outline) corners_.insert(corners_.end(), outline, outline + outlineCount);
    record(std::move(op));
}

void SoftRenderer::drawTexture(Texture& tex, const Rect& src, bool rotatedSource, Size size,
                               const AffineTransform& placed, Color4B color, BlendMode blend, bool flipX,
                               bool flipY) {
    // With None the texture overwrites, so even a fully transparent colour changes the target; in
    // the other modes it adds nothing.
    if ((color.a == 0 && blend != BlendMode::None) || size.width <= 0 || size.height <= 0) return;
    std::shared_ptr<raster::Image> img = tex.getRasterImage();
    // An image cannot be read while bands of it are being written, so drawing a render texture
    // onto itself is skipped.
    if (!img || img == targetImage_) return;
    ++drawCalls_;
    // The scaling is applied after the placement, so offsets become pixels along with sizes.
    const AffineTransform m = AffineTransform::scaling(unit(), unit()) * placed;
    const raster::Blend mode = toRaster(blend);
    const raster::Pixel tint = raster::premultiply(color);
    const float H = targetHeight();
    const raster::IRect texels{int(std::lround(src.origin.x)), int(std::lround(src.origin.y)),
                               int(std::lround(src.origin.x + src.size.width)),
                               int(std::lround(src.origin.y + src.size.height))};
    if (!rotatedSource && m.b == 0 && m.c == 0) {
        const Vec2 p0 = m.apply({0, 0}), p1 = m.apply({size.width, size.height});
        const raster::IRect at = coveredPixels(p0, p1, H);
        const float w = std::fabs(p1.x - p0.x), h = std::fabs(p1.y - p0.y);
        const int tw = texels.x1 - texels.x0, th = texels.y1 - texels.y0;
        const bool inImage =
            texels.x0 >= 0 && texels.y0 >= 0 && texels.x1 <= img->width && texels.y1 <= img->height;
        // Both tests are needed: the size must match the texels to within 0.01, and the pixel
        // count must agree too. A 32-texel frame drawn 32 wide at x = 10.3 covers pixels 10 to 41,
        // exactly 32, and is copied. At 32.5 wide it has to be resampled as a polygon.
        if (inImage && at.x1 - at.x0 == tw && at.y1 - at.y0 == th && std::fabs(w - float(tw)) < 0.01f &&
            std::fabs(h - float(th)) < 0.01f) {
            // One texel per pixel: a straight copy of rows.
            const bool replaces =
                mode == raster::Blend::Copy || (mode == raster::Blend::Over && img->opaque && color.a == 255);
            Op op = rectOp(Op::Kind::Copy, mode, at, tint, replaces);
            op.sx = texels.x0, op.sy = texels.y0;
            // A mirroring transform and a flip on the same axis cancel out.
            op.mirrorX = (m.a < 0) != flipX, op.mirrorY = (m.d < 0) != flipY;
            // The op shares ownership of the image, which keeps its pixels alive until the list is
            // drawn. It is moved only after `opaque` has been read.
            op.image = std::move(img);
            record(std::move(op));
            return;
        }
    }
    settleClear();
    const float u0 = src.origin.x, u1 = src.origin.x + src.size.width;
    const float v0 = src.origin.y, v1 = src.origin.y + src.size.height;
    // Texture coordinates of the quad's bottom-left, bottom-right, top-right, top-left corners.
    Vec2 uv[4];
    // A rotated frame lies turned by a quarter in the image, so the quad's bottom edge runs along
    // v and its left edge along u.
    if (rotatedSource)
        uv[0] = {u0, v0}, uv[1] = {u0, v1}, uv[2] = {u1, v1}, uv[3] = {u1, v0};
    else
        uv[0] = {u0, v1}, uv[1] = {u1, v1}, uv[2] = {u1, v0}, uv[3] = {u0, v0};
    // Swapping corners after the rotation is settled makes the flips follow the quad's own axes,
    // whichever way the frame lies in the image.
    if (flipX) std::swap(uv[0], uv[1]), std::swap(uv[2], uv[3]);
    if (flipY) std::swap(uv[0], uv[3]), std::swap(uv[1], uv[2]);
    raster::Corner q[4];
    placeQuad(q, size, m, H, uv, tint);
    // Large frames drawn over what is below skip their clear texels around the visible ones.
    raster::Corner outline[8];
    int outlineCount = 0;
    // Copy is left out because its clear texels have to overwrite what is below. A 32 x 32 frame
    // just qualifies; 32 x 31 = 992 texels does not.
    if (mode != raster::Blend::Copy && (texels.x1 - texels.x0) * (texels.y1 - texels.y0) >= kOutlineTexels)
        outlineCount = placeOutline(outline, outlines_.get(*img, texels), q);
    recordPolygon(q, 4, std::move(img), texels, mode, outlineCount ? outline : nullptr, outlineCount);
}

void SoftRenderer::drawSolidRect(Size size, const AffineTransform& placed, Color4B color, BlendMode blend) {
    if ((color.a == 0 && blend != BlendMode::None) || size.width <= 0 || size.height <= 0) return;
    ++drawCalls_;
    const AffineTransform m = AffineTransform::scaling(unit(), unit()) * placed;
    const float H = targetHeight();
    const raster::Blend mode = toRaster(blend);
    const raster::Pixel c = raster::premultiply(color);
    if (m.b == 0 && m.c == 0) {
        const raster::IRect r = coveredPixels(m.apply({0, 0}), m.apply({size.width, size.height}), H);
        // An opaque colour drawn with Over leaves nothing of what is below, just like Copy, so it
        // can stand in for the clear.
        const bool replaces = mode == raster::Blend::Copy || (mode == raster::Blend::Over && color.a == 255);
        record(rectOp(Op::Kind::Fill, mode, r, c, replaces));
        return;
    }
    settleClear();
    raster::Corner q[4];
    placeQuad(q, size, m, H, nullptr, c);
    recordPolygon(q, 4, nullptr, {}, mode);
}

// Each group of three vertices becomes a polygon of its own, and leftovers are ignored: 7 vertices
// make 2 triangles. If a texture is given but has no raster image, nothing is drawn, rather than
// untextured triangles.
void SoftRenderer::drawTriangles(const std::vector<Vertex>& vertices, Texture* tex, BlendMode blend) {
    if (vertices.size() < 3) return;
    std::shared_ptr<raster::Image> img = tex ? tex->getRasterImage() : nullptr;
    if (tex && (!img || img == targetImage_)) return;
    ++drawCalls_;
    settleClear();
    const float H = targetHeight();
    const float tw = img ? float(img->width) : 0, th = img ? float(img->height) : 0;
    const raster::IRect texels{0, 0, img ? img->width : 0, img ? img->height : 0};
    const raster::Blend mode = toRaster(blend);
    const float u = unit();
    for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
        raster::Corner t[3];
        for (int k = 0; k < 3; ++k) {
            const Vertex& v = vertices[i + size_t(k)];
            // Vertex coordinates are fractions of the texture: u = 0.5 on an image 64 wide is
            // texel 32.
            t[k] = raster::Corner{v.pos.x * u, H - v.pos.y * u, v.uv.x * tw, v.uv.y * th,
                                  raster::premultiply(v.color)};
        }
        recordPolygon(t, 3, img, texels, mode);
    }
}

// Draws the part of a call that lies in `band`. It changes no member and is confined to the band's
// pixels, which lets several threads run it at once on separate bands.
void SoftRenderer::drawOp(const Op& op, const raster::IRect& band) const {
    const raster::IRect clip = op.clip.intersect(band);
    raster::Image& dst = *targetImage_;
    switch (op.kind) {
    case Op::Kind::Fill:
        raster::fill(dst, clip, op.rect, op.color, op.blend);
        break;
    case Op::Kind::Copy:
        raster::copy(dst, clip, op.rect, *op.image, op.sx, op.sy, op.mirrorX, op.mirrorY, op.color, op.blend);
        break;
    case Op::Kind::Polygon:
        // The pointers are formed only now, when recording has stopped and corners_ no longer
        // moves.
        raster::polygon(dst, clip, corners_.data() + op.firstCorner, op.corners, op.image.get(), op.texels,
                        op.blend, op.outline ? corners_.data() + op.firstCorner + op.corners : nullptr,
                        op.outline);
        break;
    }
}

// Draws the whole list on the current target and empties it. Callers that change the target must
// flush first, since ops do not record which image they were meant for.
void SoftRenderer::flush() {
    if (ops_.empty()) return;
    if (targetImage_ == screen_) {
        // Drawn outside a frame's one go: what the tiles held is no longer known.
        damage_.forget();
        screenDrawnThisFrame_ = true;
    } else {
        // hashOf identifies an image by its stamp, so a new one makes later screen calls that use
        // this texture count as changed.
        targetImage_->stamp.renew();
    }
    const raster::IRect all = targetBounds();
    // Rounded up: 600 rows make 10 bands, the last one 24 rows high.
    const int bands = (all.y1 + kBandRows - 1) / kBandRows;
    if (workers_.threads() == 1 || bands < 2) {
        for (const Op& op : ops_)
            drawOp(op, all);
    } else {
        // Each band walks the list in recording order, so overlapping calls stack as they would on
        // one thread.
        workers_.run(bands, [&](int b) {
            const raster::IRect band{all.x0, b * kBandRows, all.x1, std::min(all.y1, (b + 1) * kBandRows)};
            for (const Op& op : ops_)
                if (op.box.y0 < band.y1 && op.box.y1 > band.y0) drawOp(op, band);
        });
    }
    ops_.clear();
    corners_.clear();
}

int SoftRenderer::screenTiles() const {
    constexpr int T = raster::TileDamage::TILE;
    return ((screen_->width + T - 1) / T) * ((screen_->height + T - 1) / T);
}

// Covers what determines a call's pixels except its box and clip, which flushChanges hands to
// damage_ separately. The image enters by stamp, as a redrawn render texture keeps its address but
// not its content.
uint64_t SoftRenderer::hashOf(const Op& op) const {
    using raster::hashMix;
    // The inner casts keep a negative b from spreading its sign into the upper half, where a is.
    auto pair = [](int a, int b) { return uint64_t(uint32_t(a)) << 32 | uint32_t(b); };
    uint64_t h =
        hashMix(0, uint64_t(op.kind) | uint64_t(op.blend) << 8 | uint64_t(op.mirrorX) << 16 |
                       uint64_t(op.mirrorY) << 17 | uint64_t(op.corners) << 24 | uint64_t(op.color) << 32);
    h = hashMix(h, pair(op.rect.x0, op.rect.y0));
    h = hashMix(h, pair(op.rect.x1, op.rect.y1));
    h = hashMix(h, pair(op.texels.x0, op.texels.y0));
    h = hashMix(h, pair(op.texels.x1, op.texels.y1));
    h = hashMix(h, pair(op.sx, op.sy));
    h = hashMix(h, op.image ? op.image->stamp.value : 0);
    auto bits = [](float f) {
        uint32_t b;
        std::memcpy(&b, &f, sizeof b);
        return b;
    };
    for (uint32_t i = op.firstCorner; i < op.firstCorner + op.corners + op.outline; ++i) {
        const raster::Corner& c = corners_[i];
        h = hashMix(h, uint64_t(bits(c.x)) << 32 | bits(c.y));
        h = hashMix(h, uint64_t(bits(c.u)) << 32 | bits(c.v));
        h = hashMix(h, c.color);
    }
    return h;
}

// Compares this frame's calls with the last one's, tile by tile, and redraws only the tiles that
// differ. It relies on endFrame having checked that the list is the complete frame.
void SoftRenderer::flushChanges() {
    raster::Image& screen = *screen_;
    // The filter setting is passed here because no op's hash includes it.
    damage_.begin(screen.width, screen.height, raster::filterEnlarged() ? 1 : 0);
    for (Op& op : ops_) {
        op.hash = hashOf(op);
        damage_.add(op.box, op.clip, op.hash);
    }
    damage_.finish();
    redrawnTiles_ = damage_.dirtyTiles();
    if (redrawnTiles_ > 0) {
        // One task per row of tiles, so threads never share pixels. The runs of a row have the
        // same top and bottom, taken here from the first.
        auto drawRow = [&](int row) {
            const raster::IRect* first = damage_.runsBegin(row);
            const raster::IRect* last = damage_.runsEnd(row);
            if (first == last) return;
            const int y0 = first->y0, y1 = first->y1;
            // A dirty tile gets every call that touches it, not just the changed ones, because
            // blended calls build on those below.
            for (const Op& op : ops_) {
                if (op.box.y0 >= y1 || op.box.y1 <= y0) continue;
                for (const raster::IRect* run = first; run != last; ++run)
                    if (op.box.x0 < run->x1 && op.box.x1 > run->x0) drawOp(op, *run);
            }
        };
        if (workers_.threads() == 1)
            for (int row = 0; row < damage_.tileRows(); ++row)
                drawRow(row);
        else
            workers_.run(damage_.tileRows(), drawRow);
    }
    ops_.clear();
    corners_.clear();
}

// Affects later calls only; those already recorded carry their own copy of clip_.
void SoftRenderer::pushClip(const Rect& r) {
    clips_.push(r);
    applyClip();
}

void SoftRenderer::popClip() {
    clips_.pop();
    applyClip();
}

// Recomputes clip_ from the clip stack, the target and the scale, so it has to run after a change
// to any of them.
void SoftRenderer::applyClip() {
    if (!clips_.current()) {
        clip_ = targetBounds();
        return;
    }
    const Rect& c = *clips_.current();
    const float H = targetHeight(), k = unit();
    auto px = [](float f) { return int(std::clamp(f, -1e6f, 1e6f)); };
    // Rounded outwards, unlike drawn rectangles: x from 10.4 to 20.2 at one pixel per unit keeps
    // pixels 10 to 20.
    clip_ = raster::IRect{px(std::floor(c.getMinX() * k)), px(std::floor(H - c.getMaxY() * k)),
                          px(std::ceil(c.getMaxX() * k)), px(std::ceil(H - c.getMinY() * k))}
                .intersect(targetBounds());
}

TexturePtr SoftRenderer::createRenderTexture(int w, int h) {
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        warn("could not create a render texture of " + std::to_string(w) + " x " + std::to_string(h));
        return nullptr;
    }
    return Texture::wrapRasterTarget(std::make_shared<raster::Image>(w, h));
}

// Returns the previous target so that the caller can restore it; null stands for the screen. A
// texture that is not a render target also selects the screen, with a warning.
Texture* SoftRenderer::setRenderTarget(Texture* target) {
    Texture* prev = target_;
    std::shared_ptr<raster::Image> img =
        target && target->isRenderTarget() ? target->getRasterImage() : nullptr;
    if (target && !img) warn("setRenderTarget: not a render texture of this renderer; drawing to the screen");
    if (img == targetImage_ || (!img && !prev)) return prev;
    // Both steps act on targetImage_, so they come before it changes. They also ensure that no
    // clear is waiting while a texture is the target.
    settleClear();
    flush();
    clips_.switchTarget(prev != nullptr, img != nullptr);
    target_ = img ? target : nullptr;
    targetImage_ = img ? img : screen_;
    // Last, because the clip is cut to the new target's bounds and uses its height.
    applyClip();
    return prev;
}

void SoftRenderer::clear(Color4B color) {
    if (!target_) {
        // The screen's clear waits: the first thing drawn often covers all of it. What was recorded
        // before is hidden by it.
        ops_.clear();
        corners_.clear();
        clearPending_ = true;
        clearColor_ = raster::premultiply(color);
        return;
    }
    Op op;
    op.kind = Op::Kind::Fill;
    op.blend = raster::Blend::Copy;
    // The full bounds again, so clips do not limit the clearing of a texture either.
    op.clip = op.box = op.rect = targetBounds();
    op.color = raster::premultiply(color);
    record(std::move(op));
}

// Returns the screen at design size whatever the screen scale, with colours no longer
// premultiplied. While a texture is the target, the list holds that texture's calls and the screen
// was already drawn at the switch, so nothing is flushed.
PixelImage SoftRenderer::readPixels() {
    if (!target_) settleClear(), flush();
    const raster::Image& src = *screen_;
    PixelImage img;
    img.width = int(std::lround(design_.width));
    img.height = int(std::lround(design_.height));
    img.rgba.resize(size_t(img.width) * size_t(img.height) * 4);
    uint8_t* out = img.rgba.data();
    auto put = [&out](raster::Pixel p) {
        Color4B c = raster::unpremultiply(p);
        *out++ = c.r, *out++ = c.g, *out++ = c.b, *out++ = c.a;
    };
    if (src.width == img.width && src.height == img.height) {
        for (raster::Pixel p : src.pixels)
            put(p);
        return img;
    }
    // Each design pixel is the mean of the screen pixels whose centres lie in it (premultiplied, so
    // edges against transparency do not darken), or the nearest one when the screen is smaller.
    const float kx = float(src.width) / float(img.width), ky = float(src.height) / float(img.height);
    auto span = [](int i, float k, int limit) {
        // At twice the design size (k = 2), pixel 3 takes screen pixels 6 and 7. At half size,
        // pixel 2 gives a = b = 1, an empty span, so the line below picks the pixel under its
        // centre: floor(2.5 * 0.5) = 1.
        int a = int(std::ceil(float(i) * k - 0.5f)), b = int(std::ceil(float(i + 1) * k - 0.5f));
        if (b <= a) a = int(std::floor((float(i) + 0.5f) * k)), b = a + 1;
        // Keeps at least one pixel inside the image, so the division by n below is never by zero.
        return std::pair<int, int>{std::clamp(a, 0, limit - 1), std::clamp(b, 1, limit)};
    };
    for (int y = 0; y < img.height; ++y) {
        const auto [y0, y1] = span(y, ky, src.height);
        for (int x = 0; x < img.width; ++x) {
            const auto [x0, x1] = span(x, kx, src.width);
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const raster::Pixel p = src.row(sy)[sx];
                    sum[0] += p >> 24, sum[1] += (p >> 16) & 0xFF, sum[2] += (p >> 8) & 0xFF,
                        sum[3] += p & 0xFF;
                }
            // Adding half rounds to nearest: values 10 and 11 give (21 + 1) / 2 = 11.
            const uint32_t n = uint32_t((y1 - y0) * (x1 - x0)), half = n / 2;
            put(((sum[0] + half) / n) << 24 | ((sum[1] + half) / n) << 16 | ((sum[2] + half) / n) << 8 |
                ((sum[3] + half) / n));
        }
    }
    return img;
}

std::unique_ptr<Renderer> createOffscreenRenderer(Size designSize, int threads) {
    return std::make_unique<SoftRenderer>(designSize, threads);
}

} // namespace engine
