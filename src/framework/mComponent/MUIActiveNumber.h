// A rolling number: a text node that counts visibly to each new number it is given, with steps that
// grow as the count goes on, so small changes show digit by digit and large ones still end quickly.
#pragma once

#include "engine/scene/Node.h"

#include <cstdint>
#include <memory>
#include <optional>

/// Counts a text widget or label to its numbers. The node keeps its wrapper alive; the wrapper makes
/// no node of its own and holds its node weakly.
class MUIActiveNumber : public std::enable_shared_from_this<MUIActiveNumber> {
  public:
    /// Wraps a text widget (isWidget) or a label; rate is the frames per counting step (4 when not
    /// given). Null, with a warning, for a node that shows no text.
    static std::shared_ptr<MUIActiveNumber> extend(const engine::NodePtr& node, bool isWidget,
                                                   std::optional<int> rate = std::nullopt);
    MUIActiveNumber(const engine::NodePtr& node, bool isWidget, int rate);

    /// The first number is shown at once; later ones are counted to from the number shown.
    void setNmb(double number);
    /// Stops a running count where it is; also done when the node leaves the scene.
    void stopNumbAction();

    /// The number last set or shown; none before the first setNmb.
    std::optional<double> curNmb;
    /// Frames per counting step.
    int activeRate = 4;
    /// The handle of the running count's per-frame timer; -1 before the first count.
    int64_t schedulerID = -1;

  private:
    struct Count {
        double value = 0, end = 0;
        bool falling = false;
        double step = 0, inc = 1;
        int count = 0, frames = 0;
    };
    void show(double number);
    void tick();

    engine::NodeWeak node_;
    bool isWidget_;
    Count run_;
};
