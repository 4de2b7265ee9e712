// Deferred, coalesced layout for text components: any number of changes in one frame cost one
// layout in the next frame, or one at once on request.
#pragma once

#include "engine/core/Director.h"
#include "engine/scene/Node.h"

#include <memory>

/// A mix-in for nodes that lay themselves out lazily.
class LazyLayout {
  public:
    virtual ~LazyLayout() = default;
    /// Whether a layout is due.
    bool isDirty() const { return _drityTag; }
    /// Lays out now when a layout is due (and cancels the deferred one); otherwise nothing.
    void updataViewRightNow() {
        if (!_drityTag) return;
        engine::Director::getInstance()->getScheduler().unschedule(_cbhandler);
        _cbhandler = 0;
        _drityTag = false;
        layout();
    }

  protected:
    /// Rebuilds the component from its current settings.
    virtual void layout() = 0;
    /// Starts a one-shot timer for the next frame unless a layout is due already. The timer holds
    /// the node weakly: a node destroyed meanwhile is not laid out.
    void markDirty(engine::Node& self) {
        if (_drityTag) return;
        _drityTag = true;
        std::weak_ptr<engine::Node> weak = self.weak_from_this();
        _cbhandler = engine::Director::getInstance()->getScheduler().scheduleOnce(
            [weak](float) {
                auto node = weak.lock();
                auto* lazy = dynamic_cast<LazyLayout*>(node.get());
                if (!lazy) return;
                lazy->_cbhandler = 0;
                lazy->layout();
                lazy->_drityTag = false;
            },
            0);
    }

    bool _drityTag = false;
    engine::Scheduler::Handle _cbhandler = 0;
};
