// The transient notice: a strip across the screen with a marked-up message that pops up at the
// centre, stays a second and fades away; at most two are on screen, the older pushed up.
#pragma once

#include "engine/widgets/ImageView.h"
#include "engine/widgets/Layout.h"
#include "src/framework/nodes/NodeExtend.h"

#include <memory>
#include <string>
#include <vector>

class ScrollScreenMsg;
using ScrollScreenMsgPtr = std::shared_ptr<ScrollScreenMsg>;

/// The holder of one message: a 1 x 1 layout at the screen centre carrying the message's panel.
class ScrollScreenMsg : public engine::widgets::Layout, public NodeExtend {
  public:
    /// Shows a marked-up text at the font size (32 by default).
    static void show(const std::string& message, float fontsize = 32);
    /// Shows a node with a size.
    static void show(const engine::NodePtr& message, float fontsize = 32);
    /// The holders on screen, oldest first.
    static std::vector<ScrollScreenMsgPtr> holders();
    /// Builds a holder and its panel without showing it.
    static ScrollScreenMsgPtr build(const std::string& message, float fontsize = 32);
    static ScrollScreenMsgPtr build(const engine::NodePtr& message);
    std::string getDescription() const override { return "ScrollScreenMsg"; }

    void onEnter() override;
    void onExit() override;

    /// The panel (removed by its animation after 1.6 s).
    engine::widgets::ImageViewPtr uilayout;
    /// The panel's size: design width by panel height.
    engine::Size size;

  private:
    static ScrollScreenMsgPtr makeHolder(const engine::NodePtr& content, float contentHeight, float contentX);
    static void present(const ScrollScreenMsgPtr& holder);
};
