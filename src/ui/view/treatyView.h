// The terms-of-use pop-up a new player must agree to.
#pragma once

#include "src/framework/mComponent/baseShowView.h"

/// Opened by the title for a new player; only its agree button closes it.
class treatyView : public baseShowView {
  public:
    /// A view ready to show; it builds its panel on show.
    treatyView() = default;

    /// Loads "treatyPanel" and wires the full-terms and agree buttons.
    void init() override;
    /// Empty on purpose: the base's version writes a console line that no game view writes.
    void onExit() override;
    /// The class name, as the framework's class mechanism reports it.
    const char* className() const override { return "treatyView"; }
};
