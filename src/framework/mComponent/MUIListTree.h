// An accordion list: each row opens and closes a panel beneath it with a growing or shrinking
// animation, scrolling the list so that an opening panel comes into view.
#pragma once

#include "engine/widgets/Layout.h"
#include "engine/widgets/ListView.h"

#include <functional>
#include <memory>

class RootNode;
class MUIListTree;
using MUIListTreePtr = std::shared_ptr<MUIListTree>;

/// The tree: a list view whose rows make their panels through it.
class MUIListTree : public engine::widgets::ListView {
  public:
    /// Animation time when none was set.
    static constexpr float DEFAULT_DURATION = 0.3f;

    /// The panel a row opens: a clipping layout that the row's listener fills and sizes.
    class LeafNode : public engine::widgets::Layout {
      public:
        /// Called with true when an opening ends and false when a closing ends (does nothing by default).
        std::function<void(bool opened)> effectOverListener = [](bool) {};
    };
    using LeafNodePtr = std::shared_ptr<LeafNode>;

    /// An empty tree.
    static MUIListTreePtr create();
    std::string getDescription() const override { return "MUIListTree"; }

    /// A new row with the tree's duration, appended to the tree; the caller gives it size and content.
    std::shared_ptr<RootNode> getRootNode();
    /// A new panel inserted directly after the row (called by the row itself).
    LeafNodePtr getLeafNode(const RootNode& row);
    /// The animation time, in seconds, of rows made from now on.
    void setDuration(float seconds) { _duration = seconds; }
    float getDuration() const { return _duration; }

  private:
    float _duration = DEFAULT_DURATION;
};
