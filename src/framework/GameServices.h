// What the framework asks of the game that runs on it: its panels, random numbers, texts, style
// sets and its word on the network layer's notices. The game installs its own at start-up; until
// then null services answer "nothing" and say so once, so the framework never includes the game.
#pragma once

#include "src/framework/mComponent/StyleRecord.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::widgets {
class Widget;
}

/// The game's side of the framework; one is installed at a time.
class GameServices {
  public:
    virtual ~GameServices() = default;
    /// The installed services (null ones while the game has installed none).
    static GameServices* getInstance();
    /// Installs the game's services; null goes back to the null ones.
    static void setInstance(std::shared_ptr<GameServices> services);

    /// The catalogue's panel by name, built and not yet added anywhere; null for an unknown name.
    virtual std::shared_ptr<engine::widgets::Widget> createPanel(const std::string& name) = 0;
    /// A whole number from 1 to n from the game's generator; nothing when the game has none.
    virtual std::optional<int> random(int n) = 0;
    /// The text of a numeric id with its numbered placeholders filled.
    virtual std::string text(double id, const std::vector<std::string>& args) = 0;
    /// The text for a "##<id>" text with its placeholders filled; any other text unchanged.
    virtual std::string translate(const std::string& text, const std::vector<std::string>& args) = 0;
    /// The named style set of marked-up texts, or nothing.
    virtual std::optional<StyleSet> styleSet(const std::string& name) = 0;
    /// A notice of the network layer (a request that timed out...), for the game to tell the player.
    virtual void connectionNotice(int code) = 0;
};
