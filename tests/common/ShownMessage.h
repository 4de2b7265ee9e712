// What the scrolling messages on screen say, for tests of the notices the game gives.
#pragma once

#include "src/framework/mComponent/LabelElement.h"
#include "src/framework/mComponent/ScrollScreenMsg.h"

#include "src/framework/GlobalEnum.h"

#include <algorithm>
#include <memory>
#include <string>

namespace testing_support {

/// The text of the newest scrolling message, as given to it (markup included); empty when none
/// was shown in this scene.
inline std::string newestMessage() {
    auto shown = ScrollScreenMsg::holders();
    if (shown.empty() || !shown.back()->uilayout) return {};
    for (auto& c : shown.back()->uilayout->getChildren())
        if (auto l = std::dynamic_pointer_cast<LabelElement>(c)) return l->_text.value_or("");
    return {};
}

/// Whether the newest message's strip lies within the design screen, wherever it is drawn.
inline bool newestMessageFitsTheScreen() {
    auto shown = ScrollScreenMsg::holders();
    if (shown.empty() || !shown.back()->uilayout) return false;
    const auto& panel = *shown.back()->uilayout;
    const engine::Size s = panel.getContentSize();
    // The strip's corners in the world, with its animation's scale settled at 1.
    const engine::Vec2 a = panel.convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 b = panel.convertToWorldSpace(engine::Vec2(s.width, s.height));
    const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y),
                y1 = std::max(a.y, b.y);
    return x0 >= -1 && y0 >= 0 && x1 <= UI_VSIZE.w + 1 && y1 <= UI_VSIZE.h;
}

/// How many scrolling messages are on screen.
inline size_t messageCount() {
    return ScrollScreenMsg::holders().size();
}

} // namespace testing_support
