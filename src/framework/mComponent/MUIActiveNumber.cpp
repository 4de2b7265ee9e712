// The rolling number's count: one text update per step, steps 1..8, 11..99, 111..999 and so on.
#include "src/framework/mComponent/MUIActiveNumber.h"

#include "engine/core/Director.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Text.h"
#include "src/framework/GlobalEnum.h"
#include "src/framework/debug/debug.h"
#include "src/framework/functions.h"
#include "src/framework/nodes/NodeExtend.h"

using namespace engine;

namespace {
// Starting and stopping a count both come through here, so a timer handle goes back to the
// scheduler that issued it as long as pScheduler does not change during the count.
Scheduler& scheduler() {
    return pScheduler ? *pScheduler : Director::getInstance()->getScheduler();
}
} // namespace

// Takes isWidget unchecked, and show casts the node by it, so a wrapper made without extend needs
// a flag that matches the node's real kind.
MUIActiveNumber::MUIActiveNumber(const NodePtr& node, bool isWidget, int rate)
    : activeRate(rate), node_(node), isWidget_(isWidget) {}

std::shared_ptr<MUIActiveNumber> MUIActiveNumber::extend(const NodePtr& node, bool isWidget,
                                                         std::optional<int> rate) {
    bool text = bool(std::dynamic_pointer_cast<widgets::Text>(node));
    bool label = bool(std::dynamic_pointer_cast<widgets::Label>(node));
    if (!text && !label) {
        ASSERT("<MUIActiveNumber> the node shows no text", DEBUG_WARN);
        return nullptr;
    }
    // The flag says which setter to use; a node of the other kind still gets the one it has.
    if (isWidget != text) isWidget = text;
    auto number = std::make_shared<MUIActiveNumber>(node, isWidget, rate.value_or(4));
    // The node's event handler holds the wrapper, so the wrapper lives exactly as long as the node.
    NodeExtend::setNodeEventEnabled(node.get(), true, [number](const std::string& event) {
        if (event == Node::EVENT_EXIT) number->stopNumbAction();
    });
    return number;
}

void MUIActiveNumber::show(double number) {
    auto node = node_.lock();
    if (!node) return;
    std::string text = numberToText(number);
    if (isWidget_)
        static_cast<widgets::Text*>(node.get())->setString(text);
    else
        static_cast<widgets::Label*>(node.get())->setString(text);
}

void MUIActiveNumber::setNmb(double number) {
    if (!curNmb) {
        curNmb = number;
        show(number);
        return;
    }
    // The old timer must go before schedulerID is overwritten below, or it would keep ticking with
    // no handle left to stop it.
    stopNumbAction();
    run_ = Count{};
    run_.value = *curNmb;
    run_.end = number;
    run_.falling = run_.value > number;
    curNmb = number;
    std::weak_ptr<MUIActiveNumber> weak = weak_from_this();
    schedulerID = int64_t(scheduler().schedule(
        [weak](float) {
            if (auto self = weak.lock()) self->tick();
        },
        0));
}

// Runs each frame but counts only once per activeRate frames. From 0 to 100 the node shows 1, 3,
// 6, 10, 15, 21, 28, 36, 47, 69 and then 100, because 69 + 33 passes the end: 11 steps, or 44
// frames at rate 4.
void MUIActiveNumber::tick() {
    if (node_.expired()) {
        stopNumbAction();
        return;
    }
    if (++run_.frames < activeRate) return;
    run_.frames = 0;
    run_.step += run_.inc;
    // The ninth increment is replaced by the first step of a round with one more digit: after 8
    // comes 11, and after 99 comes 111.
    if (++run_.count == 9) {
        run_.count = 0;
        run_.inc = run_.inc * 10 + 1;
        run_.step = run_.inc;
    }
    run_.value += run_.falling ? -run_.step : run_.step;
    // Steps rarely land on the end exactly, so reaching or passing it counts as arrival and the
    // end itself is shown.
    bool arrived = run_.falling ? run_.value <= run_.end : run_.value >= run_.end;
    if (arrived) {
        curNmb = run_.end;
        show(run_.end);
        stopNumbAction();
        return;
    }
    curNmb = run_.value;
    show(run_.value);
}

void MUIActiveNumber::stopNumbAction() {
    if (schedulerID < 0) return;
    scheduler().unschedule(Scheduler::Handle(schedulerID));
}
