// A row of the accordion list: touching it opens or closes its panel, frame by frame.
#pragma once

#include "src/framework/mComponent/MUIListTree.h"
#include "src/framework/nodes/NodeExtend.h"

#include <cstdint>
#include <functional>
#include <memory>

/// A row. Made by MUIListTree::getRootNode; a touch ending on it toggles its panel.
class RootNode : public engine::widgets::Layout, public NodeExtend {
  public:
    using Listener = std::function<void(const MUIListTree::LeafNodePtr& panel)>;

    /// A row of a tree animating over `duration` seconds.
    RootNode(float duration, const MUIListTreePtr& list);
    /// Turns touches and node events on (once the row is owned).
    void setUp();
    std::string getDescription() const override { return "RootNode"; }

    /// Called with each new panel: the caller fills it and gives it its full size.
    void addListener(Listener listener) { _mlistener = std::move(listener); }
    /// Opens the panel, or closes it; a row closing opens again from where it is.
    void dispachEvent();
    /// The open or closing panel, or null.
    const MUIListTree::LeafNodePtr& getLeafNode() const { return _leafNode; }
    /// Whether the panel is closing.
    bool isHiding() const { return _ishiding; }

    /// Leaving the scene stops the animation and forgets the listener and the panel.
    void onExit() override;

    /// Frames of one animation: ceil(60 x duration).
    int _count;

  protected:
    void releaseUpEvent() override;

  private:
    void open();
    void close();
    void stopEffect();
    /// Calls step every frame on the global scheduler until stopEffect.
    void startEffect(std::function<void()> step);

    std::weak_ptr<MUIListTree> _targetlist;
    MUIListTree::LeafNodePtr _leafNode;
    bool _ishiding = false;
    int64_t _effectID = -1;
    int _step = 0;
    float _endHeigh = 0;
    Listener _mlistener;
};
