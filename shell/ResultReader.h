// Reading a game's result off the screen, as a player sees it on the result view.
#pragma once

#include "engine/scene/Node.h"

#include <optional>
#include <string>

namespace shell {

/// What the result view of one game shows.
struct GameResult {
    std::string score, combo, coin;
    bool operator==(const GameResult&) const = default;
};

/// The result view's numbers while it is up on the running scene; nothing otherwise.
std::optional<GameResult> readShownResult(engine::Node* scene);

/// Notices each result once: when a result view comes up that was not up on the frame before.
class ResultWatcher {
  public:
    /// Looks at the scene after a frame; the result when one has just come up.
    std::optional<GameResult> look(engine::Node* scene);

  private:
    bool up_ = false;
};

} // namespace shell
