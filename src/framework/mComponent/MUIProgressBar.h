// The framework's progress bar: a nine-slice background and a nine-slice bar cut by a clipping layer,
// growing in one of four directions, with value changes animated a fixed step per frame.
#pragma once

#include "engine/core/Scheduler.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/Scale9Sprite.h"
#include "src/framework/nodes/NodeExtend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class MUIProgressBar;
using MUIProgressBarPtr = std::shared_ptr<MUIProgressBar>;

/// A progress bar. The bar keeps its full size; the value is the size of the clip layer that cuts it.
class MUIProgressBar : public engine::widgets::Layout, public NodeExtend {
  public:
    /// States a change listener receives as its second argument.
    static constexpr int STATE_DONE = 0;    ///< the target is reached
    static constexpr int STATE_STEP = 1;    ///< an intermediate step of an animation
    static constexpr int STATE_WRAPPED = 2; ///< a wrap-around reached the end and starts at the other
    /// Percentage points per frame when no speed is set.
    static constexpr double DEFAULT_SPEED = 2;
    /// The message of every use that needs a bar before one is set.
    static constexpr const char* NO_BAR_MESSAGE = "<Class MUIProgressBar> barSprite's texture is nil";

    /// Called with the shown value and a state on every change.
    using ChangeListener = std::function<void(double value, int state)>;
    /// Called when an animated change arrives at its target.
    using OverListener = std::function<void()>;

    /// An empty bar of size 1 x 1 with its inner layer; use create for a usable one.
    MUIProgressBar();
    ~MUIProgressBar() override;
    /// A bar from two sprite frames of the frame cache (no background frame: none) in a direction.
    static MUIProgressBarPtr create(const std::string& barFrame, const std::string& bgFrame = "",
                                    int direction = 0);
    /// The framework's template bar: "v.png", no background, 149 x 22.
    static MUIProgressBarPtr getSimple();
    std::string getDescription() const override { return "MUIProgressBar"; }

    /// Replaces the bar sprite (nothing for an empty name); it keeps its frame's size until setSize.
    void setBarTexture(const std::string& frameName);
    /// Replaces the background sprite (nothing for an empty name).
    void setBgTexture(const std::string& frameName);
    /// Cap insets of the bar, if there is one.
    void setBarScale9Rect(const engine::Rect& rect);
    /// Cap insets of the background, if there is one.
    void setBgScale9Rect(const engine::Rect& rect);
    /// The one change listener (replaces the previous one).
    void addChangeListener(ChangeListener listener) { mlistener = std::move(listener); }
    /// The one completion listener (replaces the previous one).
    void addLoadOverListener(OverListener listener) { m_overListener = std::move(listener); }
    /// Percentage points per frame; nothing restores the default.
    void setSpeed(std::optional<double> value = std::nullopt) { speed = value; }
    /// Sizes bar, clip and background; the bar shows full until the next value is set.
    void setSize(std::optional<engine::Size> size);
    /// Changes the growth direction (0 right, 1 left, 2 up, 3 down); needs a bar.
    void setDirection(std::optional<int> value);
    /// Moves the inner layer (background, clip, light) within the bar node.
    void setInnerContainerPosition(engine::Vec2 point);
    /// Margins between background and bar; a missing one counts as 0.
    void setBorder(std::optional<float> left = std::nullopt, std::optional<float> right = std::nullopt,
                   std::optional<float> top = std::nullopt, std::optional<float> bottom = std::nullopt);
    /// Shows a value (cut to a multiple of 0.1, clamped to 0..100); stops a running animation unless
    /// it is one of the animation's own steps.
    virtual void setPercent(std::optional<double> percent, bool animation = false);
    /// Animates from 0 to the value.
    void percentTo(std::optional<double> percent);
    /// Animates from the shown value to the target; rising below the shown value (or with
    /// actionFull) runs through 100 and on from 0, falling likewise through 0 and on from 100.
    void percentFrom(std::optional<double> percent, bool isdes = false, bool actionFull = false);
    /// The value shown.
    double getPercent() const { return curpercent; }
    /// Whether an animated change is running.
    bool isAnimating() const { return schedulerID != -1; }

    /// Leaving the scene ends the bar: the animation stops and parts and listeners are let go.
    void onExit() override;

    /// Growth direction: 0 left to right, 1 right to left, 2 bottom to top, 3 top to bottom.
    int mdirection = 0;
    /// Margins between the background's edges and the bar.
    float leftborder = 0, rightborder = 0, topborder = 0, bottomborder = 0;
    /// Size of the bar at 100 %.
    float muiwidth = 50, muiheight = 50;
    /// The value shown, 0 to 100, a multiple of 0.1.
    double curpercent = 0;
    /// Points per frame when no speed is set.
    double defaultSpeed = DEFAULT_SPEED;
    /// Points per frame, overriding the default when set.
    std::optional<double> speed;
    /// Handle of the running animation on the global scheduler; -1 when none runs.
    int64_t schedulerID = -1;
    /// The change listener.
    ChangeListener mlistener;
    /// The completion listener.
    OverListener m_overListener;
    /// The inner layer holding background and clip.
    engine::widgets::LayoutPtr _layer;
    /// The background, or null.
    engine::widgets::Scale9SpritePtr bgSprite;
    /// The clip layer whose size shows the value; turned by 180 degrees for directions 1 and 3.
    engine::widgets::LayoutPtr m_pshade;
    /// The bar, always of full size inside the clip.
    engine::widgets::Scale9SpritePtr barSprite;

  protected:
    /// Builds the parts in construction order; subclasses add theirs after.
    void build(const std::string& barFrame, const std::string& bgFrame, int direction);
    /// Stops the running animation, if any.
    void stopAnimation();
    /// The step per frame now in force.
    double stepSize() const { return speed ? *speed : defaultSpeed; }

  private:
    /// Runs `frame` once a frame from the next one on, until stopAnimation.
    void startAnimation(std::function<void()> frame);
    // Listeners may replace themselves while they run: call copies.
    void notify(double value, int state) const {
        if (ChangeListener l = mlistener) l(value, state);
    }
    void finished() const {
        if (OverListener l = m_overListener) l();
    }
};
