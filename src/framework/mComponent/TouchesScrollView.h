// A layer that reads raw multi-touch input and turns one-finger drags into moves and two-finger
// pinches into zoom steps; a subclass does the actual moving, zooming and limiting.
#pragma once

#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class EventListenerTouchAllAtOnce;
}

/// The pannable, zoomable view. Its multi-touch listener is attached when it first enters a scene.
class TouchesScrollView : public engine::Layer {
  public:
    /// A drag starts once a finger has moved this far from where it went down, in x or in y.
    static constexpr float DRAG_THRESHOLD = 8;
    /// A pinch's squared-distance change must have a square root above this to make a zoom step.
    static constexpr float PINCH_THRESHOLD = 3;

    /// Clears the global touch flags.
    TouchesScrollView();
    /// A plain view (its moves and zooms do nothing until a subclass supplies them).
    static std::shared_ptr<TouchesScrollView> create() { return std::make_shared<TouchesScrollView>(); }
    std::string getDescription() const override { return "TouchesScrollView"; }

    /// When false, drags and pinches are ignored; fingers are still counted.
    void setTouchEnabled(bool enabled) { touchenabled_ = enabled; }
    /// The zoom step; nothing keeps the current one.
    void setScaleSteep(std::optional<float> value);
    /// Stores the accepted zoom; nothing keeps the current one.
    void setCurrentScale(std::optional<float> value);
    float getCurrentScale() const { return currentScale_; }

    /// Applies a zoom to the content within the subclass's limits and stores the accepted zoom with
    /// setCurrentScale. The base does nothing.
    virtual void excuteScale(float scale) {}
    /// Keeps the point within the subclass's bounds and sets the layer's position to it. The base
    /// does nothing.
    virtual void excuteMove(engine::Vec2 point) {}

    /// Fingers went down: the first starts a drag, a second one a pinch (public so input can be fed
    /// directly).
    void onTouchesBegan(const std::vector<engine::Touch*>& touches);
    /// Fingers moved: a drag past the threshold moves the content, a pinch zooms it.
    void onTouchesMoved(const std::vector<engine::Touch*>& touches);
    /// Fingers lifted (or cancelled): with the last one the view is idle again and the flags clear.
    void onTouchesEnded(const std::vector<engine::Touch*>& touches);

    /// Attaches the multi-touch listener the first time the view joins a scene.
    void enter() override;
    /// Drops the listener with the view.
    void cleanup() override;

  protected:
    float scaleSteep_ = 0.04f;
    float currentScale_ = 1;
    bool touchenabled_ = true;

  private:
    void startPinch(engine::Vec2 a, engine::Vec2 b);
    void pinchMove(engine::Vec2 a, engine::Vec2 b);

    std::shared_ptr<engine::EventListenerTouchAllAtOnce> listener_;
    int fingers_ = 0;
    std::optional<engine::Vec2> start_;
    std::optional<engine::Vec2> dragPoint_;
    std::optional<float> pinchDistance_;
    engine::Vec2 pinchOffset_;
    // Where each finger is now: this engine reports each finger's move on its own, so a pinch reads
    // the other finger from here.
    std::map<int, engine::Vec2> fingerAt_;
};
