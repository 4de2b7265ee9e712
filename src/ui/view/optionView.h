// The settings pop-up of the title: music and sound-effect switches and the language choice.
#pragma once

#include "src/framework/mComponent/EventProtocol.h"
#include "src/framework/mComponent/baseShowView.h"

/// Opened by the title's settings button; reports every language press with "EVENT_UPDATE".
class optionView : public baseShowView, public EventProtocol {
  public:
    /// The event dispatched after a language button was pressed.
    static constexpr const char* EVENT_UPDATE = "EVENT_UPDATE";

    /// A view ready to show; it builds its panel on show.
    optionView() = default;

    /// Loads "Option_Panel", wires its buttons and shows the current states.
    void init() override;
    /// Empty on purpose: the base's version writes a console line that no game view writes.
    void onExit() override;
    /// The class name, as the framework's class mechanism reports it.
    const char* className() const override { return "optionView"; }

  private:
    /// Shows both sound pairs as the sound service reports them.
    void refreshSound();
    /// Shows the language pair for the player's language.
    void refreshLanguage();
};
