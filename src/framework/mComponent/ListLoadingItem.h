// The release-to-load hint at the end of a list: an arrow and a text hanging below a zero-height item,
// seen only while the list is pulled past its end.
#pragma once

#include "engine/scene/Sprite.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/Text.h"

#include <memory>

class ListLoadingItem;
using ListLoadingItemPtr = std::shared_ptr<ListLoadingItem>;

/// The hint item. It is 0 high, so the list's length does not change; its arrow and text sit below it.
class ListLoadingItem : public engine::widgets::Layout {
  public:
    /// The atlas holding the arrow, loaded on first use when no one loaded it before.
    static constexpr const char* ATLAS = "res/images/loading.plist";

    /// A hint of the given width (2 by default: a list's gravity centres it).
    static ListLoadingItemPtr create(float width = 2);
    /// The "release to load" text.
    engine::widgets::Text* getText() const { return text_.get(); }

  private:
    engine::SpritePtr arrow_;
    engine::widgets::TextPtr text_;
};
