// The buy-energy pop-up: fills the energy to its maximum for coins.
#pragma once

#include "src/framework/mComponent/EventProtocol.h"
#include "src/framework/mComponent/baseShowView.h"

/// Opened from the prop selection; reports a purchase with the event "EVENT_BUY".
class buyPowerView : public baseShowView, public EventProtocol {
  public:
    /// Coins a full refill costs, whatever the energy is.
    static constexpr double PRICE = 1000;

    /// A view ready to show; it builds its panel on every show.
    buyPowerView() = default;

    /// Loads "buyPower_Panel" with the title of the current language and wires its buttons.
    void init() override;
    /// Empty on purpose: the base's version writes a console line that no game view writes.
    void onExit() override;
    /// The class name, as the framework's class mechanism reports it.
    const char* className() const override { return "buyPowerView"; }

    /// Takes the price and fills the energy, closes the view and reports "EVENT_BUY"; with too few
    /// coins nothing changes but a scrolling message names the price; once this showing has sold,
    /// nothing happens. Returns whether it bought.
    bool buy();

  private:
    /// Set by a purchase until the next show, so a second press while the view shrinks away buys nothing.
    bool sold_ = false;
};
