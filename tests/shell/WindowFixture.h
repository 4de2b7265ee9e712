// The window fixture: the game in a real SDL window (SDL's offscreen video driver) driven through
// the shell's own window loop with real SDL events, as a player's mouse, fingers and keys send them.
#pragma once

#include "engine/base/Types.h"
#include "engine/core/Director.h"
#include "engine/platform/WindowLoop.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Node.h"
#include "shell/GameSession.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace testing_support {

/// One game session in a window of a given size, on a fresh data folder, every frame 1/60 s.
class WindowGame {
  public:
    /// A window of w x h points (0 x 0: full screen, through F11); `adjust` may add options.
    WindowGame(int w, int h, int height = 960, const std::function<void(shell::Options&)>& adjust = {});
    ~WindowGame();

    engine::platform::WindowLoop& loop() { return *session_->windowLoop(); }
    SDL_Window* window() { return loop().window().window(); }
    engine::Scene* scene() { return engine::Director::getInstance()->getRunningScene(); }
    /// Ends the session (its clean-up runs; a recording is finished).
    void end() { session_.reset(); }
    std::string dataDir() const { return dataDir_.string(); }

    void frames(int n);
    /// Runs frames until the condition holds, at most maxFrames; false when it never did.
    bool until(const std::function<bool()>& done, int maxFrames = 1200);
    /// The topmost visible node of this name, or null.
    engine::Node* visible(const std::string& name);
    /// Waits for a visible node of this name, and for pop-in animations to settle.
    engine::Node* waitFor(const std::string& name);

    /// Where a design point is drawn in the window (points), worked out from the window's size the
    /// way a player sees it: the design area as large as fits, centred.
    SDL_Point drawnAt(engine::Vec2 design);
    /// Where the centre of a node's content is drawn.
    SDL_Point drawnCentre(const engine::Node& node);

    /// Real SDL events into the window's queue; the next frame handles them.
    void mouse(uint32_t type, int x, int y, uint32_t buttons = SDL_BUTTON_LMASK, uint32_t which = 0);
    void finger(uint32_t type, int64_t id, float nx, float ny, int64_t touchId = 1);
    void key(SDL_Keycode k);
    void windowEvent(uint8_t event);
    /// A left click (press, a frame, release, a frame) at a window point.
    void clickAt(SDL_Point p);
    /// A left click at the drawn centre of the topmost visible node of this name; false without one.
    bool click(const std::string& name);

    std::ostringstream out, err;

  private:
    std::filesystem::path dataDir_;
    std::unique_ptr<shell::GameSession> session_;
};

} // namespace testing_support
