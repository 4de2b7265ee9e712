// The director: the running scene, the frame loop, and the engine-wide caches and services.
#pragma once

#include "engine/base/Types.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Animation.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

/// One per process. A frame (mainLoop) runs, in order: queued tasks from other threads, the
/// scheduler (global timers, node timers, updates, actions), the scene's physics, a pending scene
/// switch, then drawing.
class Director {
  public:
    static Director* getInstance();

    /// Replaces the drawing backend (the old one and every texture uploaded to it go away).
    void setRenderer(std::unique_ptr<Renderer> r);
    Renderer* getRenderer() const { return renderer_.get(); }
    /// The design size: 640 x 960 or 640 x 1136.
    Size getWinSize() const { return winSize_; }
    void setWinSize(Size s) { winSize_ = s; }

    /// Shows the first scene at once.
    void runWithScene(const ScenePtr& scene);
    /// Shows another scene from the next scene switch point of the frame (before drawing). The old
    /// scene gets "exitTransitionStart", "exit" and "cleanup", then the new one "enter" and
    /// "enterTransitionFinish". A scene that is a transition keeps the old scene until it ends.
    void replaceScene(const ScenePtr& scene);
    /// The scene now shown (a transition while one plays), or null before the first scene.
    Scene* getRunningScene() const { return running_.get(); }
    ScenePtr getRunningSceneShared() const { return running_; }
    /// The scene waiting to be switched to, if any.
    Scene* getNextScene() const { return next_.get(); }
    /// While the old scene gets its exit and cleanup in a switch, the scene about to be shown; null
    /// otherwise. A transition being replaced asks it to know whether its new scene takes over.
    Scene* getIncomingScene() const { return incoming_; }

    /// Advances the game by dt seconds and draws a frame (unless draw is false: a frame nobody sees,
    /// which headless runs skip drawing to go faster).
    void mainLoop(double dt, bool draw = true);
    /// Draws the running scene without advancing time.
    void drawScene();
    /// Stops time (scheduler and physics) for everything; drawing and input go on.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    /// Asks the host to leave its main loop after the current frame (the app ends).
    void end() { endRequested_ = true; }
    /// True once end() or fail() was called, until reset.
    bool isEndRequested() const { return endRequested_; }
    /// Ends the app as failed (an asset it cannot go on without): the host leaves its main loop after
    /// the current frame, prints why and exits with an error. The first reason is kept.
    void fail(const std::string& why) {
        endRequested_ = true;
        if (failure_.empty()) failure_ = why;
    }
    /// Why the app failed; empty while it has not, and after a reset.
    const std::string& failure() const { return failure_; }
    bool isPaused() const { return paused_; }
    uint64_t getTotalFrames() const { return frames_; }
    /// Seconds of game time so far.
    double getTotalTime() const { return scheduler_.getTime(); }

    /// Runs fn on the game thread at the start of the next frame; callable from any thread.
    void post(std::function<void()> fn);
    /// A node drawn over every scene (debug overlays).
    void setNotificationNode(const NodePtr& n) { notification_ = n; }
    Node* getNotificationNode() const { return notification_.get(); }
    void setClearColor(Color4B c) { clear_ = c; }
    Color4B getClearColor() const { return clear_; }

    Scheduler& getScheduler() { return scheduler_; }
    EventDispatcher& getEventDispatcher() { return dispatcher_; }
    TextureCache& getTextureCache() { return *textures_; }
    SpriteFrameCache& getSpriteFrameCache() { return frames_cache_; }
    AnimationCache& getAnimationCache() { return animations_; }

    /// Ends the running scene and forgets every timer, listener, cache entry and queued task.
    void reset();
    /// Engine-internal: numbers nodes in drawing order.
    uint64_t nextDrawOrder() { return ++drawCounter_; }

  private:
    Director();
    void switchScene();
    void runQueued();

    std::unique_ptr<Renderer> renderer_;
    Size winSize_{640, 960};
    ScenePtr running_, next_;
    Scene* incoming_ = nullptr;
    NodePtr notification_;
    Scheduler scheduler_;
    EventDispatcher dispatcher_;
    std::unique_ptr<TextureCache> textures_;
    SpriteFrameCache frames_cache_;
    AnimationCache animations_;
    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
    bool paused_ = false;
    bool endRequested_ = false;
    std::string failure_;
    uint64_t frames_ = 0;
    uint64_t drawCounter_ = 0;
    Color4B clear_{0, 0, 0, 255};
};

} // namespace engine
