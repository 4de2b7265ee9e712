// The pause pop-up of a running game: resume, give up, and the music and sound-effect switches.
#pragma once

#include "src/framework/mComponent/EventProtocol.h"
#include "src/framework/mComponent/baseShowView.h"

#include <string>

/// Opened by the play scene's pause button; reports a resume with the event "EVENT_CONTINUE".
class pauseView : public baseShowView, public EventProtocol {
  public:
    /// A view ready to show; it builds its panel on show.
    pauseView() = default;

    /// Loads "Pause_Panel" and wires its buttons.
    void init() override;
    /// Empty on purpose: the base's version writes a console line that no game view writes.
    void onExit() override;
    /// The class name, as the framework's class mechanism reports it.
    const char* className() const override { return "pauseView"; }

  private:
    /// Shows the music pair as the sound service reports it.
    void refreshMusic();
    /// Shows the sound-effect pair as the sound service reports it.
    void refreshEffect();
    /// Sets the normal images of an on/off pair for the given state.
    void showPair(const std::string& onName, const std::string& offName, bool isOn);
};
