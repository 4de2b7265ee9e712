// The frame loop. Scene switches happen at one point of the frame so that no callback ever runs
// inside a scene that is being torn down.
#include "engine/core/Director.h"

#include "engine/base/CallbackGuard.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes may outlive main's locals at exit and still unregister from it.
    static Director* d = new Director();
    return d;
}

Director::Director() : textures_(std::make_unique<TextureCache>()) {
    renderer_ = createNullRenderer(winSize_);
    textures_->setPoster([this](std::function<void()> f) { post(std::move(f)); });
    frames_cache_.setTextureCache(textures_.get());
}

void Director::setRenderer(std::unique_ptr<Renderer> r) {
    renderer_ = std::move(r);
    if (!renderer_) renderer_ = createNullRenderer(winSize_);
    winSize_ = renderer_->getDesignSize();
}

void Director::runWithScene(const ScenePtr& scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(scene);
        return;
    }
    running_ = scene;
    running_->enter();
    running_->enterTransitionDidFinish();
}

void Director::replaceScene(const ScenePtr& scene) {
    if (!scene) return;
    if (!running_) {
        runWithScene(scene);
        return;
    }
    next_ = scene;
}

void Director::switchScene() {
    if (!next_) return;
    ScenePtr prev = running_;
    ScenePtr next = std::move(next_);
    next_ = nullptr;
    dispatcher_.cancelAllTouches();
    if (prev && !next->isTransition()) {
        incoming_ = next.get();
        if (!prev->isTransition()) prev->exitTransitionDidStart();
        prev->exit();
        prev->cleanup();
        incoming_ = nullptr;
    }
    running_ = next;
    // A scene that a transition already brought in is running; it only needs to be told it is shown.
    if (!next->isRunning()) {
        next->enter();
        next->enterTransitionDidFinish();
    }
}

void Director::post(std::function<void()> fn) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

void Director::runQueued() {
    // Finished decodes first, in the order they were asked for, then what was posted: when a worker
    // finishes never changes the order in which the game sees the results.
    std::vector<std::function<void()>> q = textures_->takeFinished();
    {
        std::lock_guard lock(queueMutex_);
        for (auto& fn : queue_)
            q.push_back(std::move(fn));
        queue_.clear();
    }
    for (auto& fn : q)
        guarded(fn);
}

void Director::mainLoop(double dt, bool draw) {
    ++frames_;
    runQueued();
    if (!paused_) {
        scheduler_.update(dt);
        if (running_ && !running_->isPaused()) {
            ScenePtr keep = running_;
            guarded([&] { keep->stepPhysics(dt); });
        }
    }
    switchScene();
    if (draw) drawScene();
}

void Director::drawScene() {
    if (!renderer_) return;
    drawCounter_ = 0;
    renderer_->beginFrame(clear_);
    DrawContext ctx;
    ctx.renderer = renderer_.get();
    if (running_) running_->visit(ctx);
    if (notification_) notification_->visit(ctx);
    renderer_->endFrame();
}

void Director::reset() {
    next_ = nullptr;
    if (running_) {
        ScenePtr prev = std::move(running_);
        running_ = nullptr;
        prev->exitTransitionDidStart();
        prev->exit();
        prev->cleanup();
    }
    notification_ = nullptr;
    dispatcher_.cancelAllTouches();
    dispatcher_.removeAllEventListeners();
    scheduler_.clear();
    textures_->waitForAsync();
    textures_->takeFinished();
    {
        std::lock_guard lock(queueMutex_);
        queue_.clear();
    }
    textures_->removeAllTextures();
    textures_->setDefaultPixelFormat(PixelFormat::RGBA8888);
    frames_cache_.removeSpriteFrames();
    animations_.clear();
    clear_ = Color4B(0, 0, 0, 255);
    paused_ = false;
    endRequested_ = false;
    failure_.clear();
    frames_ = 0;
}

} // namespace engine
