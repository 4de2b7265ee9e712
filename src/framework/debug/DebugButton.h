// The small button debug mode puts in every scene: a tap opens the log panel, a long press drags it
// to another place, which the buttons of later scenes keep.
#pragma once

#include "engine/base/Types.h"
#include "engine/widgets/ImageView.h"
#include "src/framework/Timer.h"
#include "src/framework/nodes/NodeExtend.h"

#include <memory>
#include <optional>
#include <string>

class DebugButton;
using DebugButtonPtr = std::shared_ptr<DebugButton>;

/// The debug button. Its position is shared by every scene's button.
class DebugButton : public engine::widgets::ImageView, public NodeExtend {
  public:
    /// The image it shows, a file.
    static constexpr const char* IMAGE = "src/framework/debug/brenqist_debugbutton.png";
    /// Drawing order in its scene.
    static constexpr int BUTTON_ZORDER = 99999;
    /// A press held this long (seconds) drags the button instead of opening the panel.
    static constexpr float DRAG_DELAY = 0.3f;
    /// Closest distance of the button's centre to a screen edge.
    static constexpr float EDGE_MARGIN = 40;

    /// A button at the shared position, its touches set up.
    static DebugButtonPtr create();
    /// Where the next button is placed: (40, design height / 2) until one is dragged.
    static engine::Vec2 sharedPosition();
    /// Forgets where the buttons were dragged to.
    static void resetSharedPosition();

    std::string getDescription() const override { return "DebugButton"; }
    /// Whether a long press has switched the button into dragging.
    bool isDragging() const { return dragging_; }

    void onExit() override;

  private:
    void onTouch(engine::widgets::TouchEventType type);
    void cancelTimer();

    static std::optional<engine::Vec2> shared_;
    TimerHandle pressTimer_ = 0;
    bool dragging_ = false;
};
