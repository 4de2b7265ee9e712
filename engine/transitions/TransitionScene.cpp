// The transition's bookkeeping (who gets which event when) and the drawing helpers the kinds share.
#include "engine/transitions/TransitionScene.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Runs a scene change as a scene of its own. enter starts the incoming scene and the timer, and
// update adds up frame time until finish ends the old scene and asks the director for the new one.
// Until then visit draws both scenes into textures and lets compose combine them, or shows one
// scene directly if there are no textures. exit and cleanup work as a pair when a transition is
// replaced early: exit marks the scenes it ends, and cleanup cleans up only the marked ones.
Color4B backgroundColor() {
    Color4B c = Director::getInstance()->getClearColor();
    c.a = 255; // the pictures are opaque, so composing them never shows what was drawn before
    return c;
}

} // namespace

// An infinite duration would never be reached, so it becomes 0, as do NaN and negative values.
TransitionScene::TransitionScene(float duration, ScenePtr inScene)
    : duration_(std::isfinite(duration) && duration > 0 ? duration : 0), in_(std::move(inScene)) {
    out_ = Director::getInstance()->getRunningSceneShared();
    // If the scene to show is already running, keeping it as the outgoing one too would make
    // finish exit and clean up the very scene it hands over.
    if (out_ == in_) out_ = nullptr;
    size_ = Director::getInstance()->getWinSize();
}

TransitionScene::~TransitionScene() = default;

void TransitionScene::warnNoScene(const char* className) {
    warn(std::string(className) + ": no scene to switch to, no transition made");
}

float TransitionScene::getProgress() const {
    if (done_) return 1;
    // Avoids dividing by zero: a transition without length reports 0 until finish sets done_, then
    // 1.
    if (duration_ <= 0) return 0;
    return float(std::clamp(elapsed_ / double(duration_), 0.0, 1.0));
}

void TransitionScene::enter() {
    Scene::enter();
    if (!in_) return; // entered again after it was cleaned up: there is nothing left to show
    // A scene that ended meanwhile has nothing to hand over.
    if (out_ && !out_->isRunning()) out_ = nullptr;
    if (out_) out_->exitTransitionDidStart();
    // Remembered for finish: a scene that was running before gets neither enter nor
    // enterTransitionDidFinish from here.
    inWasRunning_ = in_->isRunning();
    if (!inWasRunning_) in_->enter();
    // Entering again does not restart the clock of a finished or frozen transition.
    if (!done_ && !frozen_) scheduleUpdate();
}

void TransitionScene::exitTransitionDidStart() {
    Scene::exitTransitionDidStart();
    // Stops update and keeps a later enter from scheduling it again, while visit goes on composing
    // at the progress reached.
    frozen_ = true;
    unscheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (done_ || frozen_ || !in_) return;
    elapsed_ += dt;
    // Frame times summed in floating point can fall a hair short of the duration.
    if (elapsed_ >= double(duration_) - 1e-6) finish();
}

void TransitionScene::finish() {
    auto self = shared_from_this(); // the old scene's handlers may drop the last other reference
    // Set before the old scene's handlers run, so that an update called from one of them returns
    // at once instead of finishing twice.
    done_ = true;
    elapsed_ = duration_;
    unscheduleUpdate();
    // The move leaves out_ null while the handlers run, so an exit called from one of them does
    // not end the old scene again.
    if (ScenePtr out = std::move(out_)) {
        out->exit();
        out->cleanup();
    }
    // With done_ set, visit no longer reaches compose, so the pictures can be released.
    outTex_.reset();
    inTex_.reset();
    if (!inWasRunning_) in_->enterTransitionDidFinish();
    Director* d = Director::getInstance();
    // A switch somebody asked for meanwhile wins; this transition then ends the new scene on exit.
    if (d->getRunningScene() == this && !d->getNextScene()) d->replaceScene(in_);
}

void TransitionScene::exit() {
    Scene::exit();
    unscheduleUpdate();
    // Whatever the director is switching to stays; every other scene shown here ends with us.
    Scene* incoming = Director::getInstance()->getIncomingScene();
    if (out_ && out_.get() != incoming) {
        // A scene that has already stopped is not exited twice, but it is still marked for
        // cleanup.
        if (out_->isRunning()) out_->exit();
        endOut_ = true;
    }
    // After a normal hand-over in_ is the scene the director is switching to, so it is left
    // running.
    if (in_ && in_.get() != incoming && in_->isRunning()) {
        // The old scene got this event in enter; the new one has not had it yet.
        in_->exitTransitionDidStart();
        in_->exit();
        endIn_ = true;
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (isRunning()) return; // only stopped its timers; the scenes are still being shown
    auto self = shared_from_this();
    // Both members are emptied before any handler runs, so a nested or second cleanup finds no
    // scenes. A scene without its mark is only released, not cleaned up.
    ScenePtr out = std::move(out_), in = std::move(in_);
    if (out && endOut_) out->cleanup();
    if (in && endIn_) in->cleanup();
    endOut_ = endIn_ = false;
    done_ = true;
    outTex_.reset();
    inTex_.reset();
}

void TransitionScene::stepPhysics(double dt) {
    ScenePtr out = out_, in = in_; // a contact handler may end the transition
    if (out && out->isRunning() && !out->isPaused()) out->stepPhysics(dt);
    if (in && in->isRunning() && !in->isPaused()) in->stepPhysics(dt);
}

void TransitionScene::visit(DrawContext& ctx) {
    if (!isVisible() || !ctx.renderer) return;
    setDrawOrder(Director::getInstance()->nextDrawOrder());
    Renderer& r = *ctx.renderer;
    // Between finish and the director's switch the new scene is drawn straight to the current
    // target.
    if (done_) {
        if (in_) {
            DrawContext c;
            c.renderer = &r;
            in_->visit(c);
        }
        return;
    }
    if (!prepareImages(r)) {
        drawWithoutImages(ctx);
        return;
    }
    // Both scenes may still be animating, so their pictures are drawn anew each frame, and before
    // compose reads them.
    renderScene(r, outTex_.get(), out_);
    renderScene(r, inTex_.get(), in_);
    fillScreen(r, backgroundColor());
    compose(r, getProgress());
}

// Gives true only when both textures exist. A failure is remembered for the renderer's serial
// number, so the allocation and its warning are not repeated every frame; another renderer gets a
// new try.
bool TransitionScene::prepareImages(Renderer& r) {
    // Render targets belong to one renderer; a new backend needs new ones.
    bool sameRenderer = imagesOf_ == r.serial();
    if (sameRenderer && outTex_ && inTex_) return true;
    if (sameRenderer && imagesFailed_) return false;
    imagesOf_ = r.serial();
    // Taken when the textures are made, so that the drawing helpers and the pictures work with the
    // same size.
    size_ = r.getDesignSize();
    int w = int(std::lround(size_.width)), h = int(std::lround(size_.height));
    // A side below half a unit rounds to 0 and counts as a failure; without the first texture the
    // second is not tried.
    outTex_ = w > 0 && h > 0 ? r.createRenderTexture(w, h) : nullptr;
    inTex_ = outTex_ ? r.createRenderTexture(w, h) : nullptr;
    imagesFailed_ = !outTex_ || !inTex_;
    if (imagesFailed_) {
        warn(className() + ": no render textures, the scenes are shown without the effect");
        outTex_.reset();
        inTex_.reset();
    }
    return !imagesFailed_;
}

// Calls can nest: a frozen transition may be the outgoing scene of another one and sets its own
// targets while being visited. Each call therefore puts back the target it found.
void TransitionScene::renderScene(Renderer& r, Texture* target, const ScenePtr& scene) const {
    Texture* previous = r.setRenderTarget(target);
    // Overwrites the picture of the last frame; with a null scene this plain colour is the whole
    // picture.
    r.drawSolidRect(size_, AffineTransform(), backgroundColor(), BlendMode::None);
    if (scene) {
        DrawContext c;
        c.renderer = &r;
        scene->visit(c);
    }
    r.setRenderTarget(previous);
}

void TransitionScene::drawWithoutImages(DrawContext& ctx) {
    // Still a visible hand-over at the half-way point, with the same timing.
    const ScenePtr& shown = getProgress() < 0.5f && out_ ? out_ : in_;
    if (!shown) return;
    DrawContext c;
    c.renderer = ctx.renderer;
    shown->visit(c);
}

void TransitionScene::drawImage(Renderer& r, Texture* image, const Rect& src, const AffineTransform& m,
                                Color4B tint) const {
    if (!image || src.size.width <= 0 || src.size.height <= 0 || tint.a == 0) return;
    if (m.b != 0 || m.c != 0) {
        // Turned or skewed: as triangles (the renderer splits large textured ones).
        std::vector<Vec2> corners{src.origin, Vec2(src.getMaxX(), src.getMinY()),
                                  Vec2(src.getMaxX(), src.getMaxY()), Vec2(src.getMinX(), src.getMaxY())};
        // The polygon is given in coordinates of the whole picture, but m expects those of the
        // rectangle, so src.origin is first moved to 0, 0.
        drawImagePolygon(r, image, corners, m * AffineTransform::translation(-src.origin.x, -src.origin.y),
                         [tint](Vec2) { return tint; });
        return;
    }
    // Textures are stored from the top row down.
    Rect px(src.origin.x, size_.height - src.origin.y - src.size.height, src.size.width, src.size.height);
    r.drawTexture(*image, px, false, src.size, m, tint, tint.a == 255 ? BlendMode::None : BlendMode::Alpha);
}

void TransitionScene::drawImage(Renderer& r, Texture* image, const AffineTransform& m, Color4B tint) const {
    drawImage(r, image, Rect(0, 0, size_.width, size_.height), m, tint);
}

void TransitionScene::drawImageMesh(Renderer& r, Texture* image, int cols, int rows,
                                    const std::function<Vec2(Vec2)>& map, Color4B tint) const {
    if (!image || cols < 1 || rows < 1 || tint.a == 0) return;
    const float W = size_.width, H = size_.height;
    // map runs once for each grid point and neighbouring cells share the result, so they meet
    // without gaps. A grid of 12 x 8 cells has 13 x 9 = 117 points and gives 576 vertices.
    std::vector<Vec2> grid(size_t(cols + 1) * size_t(rows + 1));
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i)
            grid[size_t(j) * size_t(cols + 1) + size_t(i)] =
                map(Vec2(W * float(i) / float(cols), H * float(j) / float(rows)));
    std::vector<Vertex> v;
    v.reserve(size_t(cols) * size_t(rows) * 6);
    auto corner = [&](int i, int j) {
        // Row j = 0 is the bottom of the scene, which is v = 1 because textures start at the top.
        Vec2 uv(float(i) / float(cols), 1.f - float(j) / float(rows));
        return Vertex{grid[size_t(j) * size_t(cols + 1) + size_t(i)], tint, uv};
    };
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            Vertex a = corner(i, j), b = corner(i + 1, j), c = corner(i + 1, j + 1), d = corner(i, j + 1);
            v.insert(v.end(), {a, b, c});
            v.insert(v.end(), {a, c, d});
        }
    r.drawTriangles(v, image, tint.a == 255 ? BlendMode::None : BlendMode::Alpha);
}

void TransitionScene::drawImagePolygon(Renderer& r, Texture* image, const std::vector<Vec2>& polygon,
                                       const AffineTransform& m,
                                       const std::function<Color4B(Vec2)>& tint) const {
    if (!image || polygon.size() < 3) return;
    const float W = size_.width, H = size_.height;
    std::vector<Vertex> v;
    v.reserve((polygon.size() - 2) * 3);
    bool opaque = true;
    auto vertex = [&](Vec2 p) {
        // An empty tint function means the default colour for each corner.
        Color4B c = tint ? tint(p) : Color4B();
        // One translucent corner switches the whole polygon to alpha blending, so the flag may be
        // read only after the loop has built the vertices.
        opaque = opaque && c.a == 255;
        return Vertex{m.apply(p), c, Vec2(p.x / W, 1.f - p.y / H)};
    };
    // A fan around the first corner, which is why the polygon must be convex: four corners give
    // the triangles 0, 1, 2 and 0, 2, 3.
    for (size_t i = 1; i + 1 < polygon.size(); ++i)
        v.insert(v.end(), {vertex(polygon[0]), vertex(polygon[i]), vertex(polygon[i + 1])});
    r.drawTriangles(v, image, opaque ? BlendMode::None : BlendMode::Alpha);
}

void TransitionScene::fillPolygon(Renderer& r, const std::vector<Vec2>& polygon,
                                  const std::function<Color4B(Vec2)>& color) const {
    if (polygon.size() < 3) return;
    std::vector<Vertex> v;
    v.reserve((polygon.size() - 2) * 3);
    // Unlike the tint of drawImagePolygon, color has no default and must hold a function.
    auto vertex = [&](Vec2 p) { return Vertex{p, color(p), Vec2()}; };
    for (size_t i = 1; i + 1 < polygon.size(); ++i)
        v.insert(v.end(), {vertex(polygon[0]), vertex(polygon[i]), vertex(polygon[i + 1])});
    r.drawTriangles(v, nullptr, BlendMode::Alpha);
}

void TransitionScene::fillScreen(Renderer& r, Color4B color) const {
    if (color.a == 0) return;
    r.drawSolidRect(size_, AffineTransform(), color, color.a == 255 ? BlendMode::None : BlendMode::Alpha);
}

} // namespace engine
