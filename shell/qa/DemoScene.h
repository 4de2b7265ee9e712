// The shell's demo scene, entered only by name ("enter demo"): a few named, tappable nodes on which
// the script runner and the shell's tests check the engine's input and drawing without the game.
#pragma once

#include "engine/scene/Scene.h"

#include <string>
#include <vector>

namespace shell {

/// A bright little board. Nodes by name:
/// - "background": the full-screen colour; "btn_color" cycles it through a palette;
/// - "btn_add": adds a dot to "tally" (up to TALLY_MAX, then starts again at 0); the back key clears it;
/// - "tally": a row of dots whose text (for tools) is the count;
/// - "btn_lamp": switches "lamp" between the frames "demo_lamp_off" and "demo_lamp_on" and shows or
///   hides its glow "lamp_glow";
/// - "bouncer": a square that glides from side to side.
class DemoScene : public engine::Scene {
  public:
    static constexpr int TALLY_MAX = 10;
    /// The registered name.
    static constexpr const char* NAME = "demo";

    /// args: nothing, or the starting count of the tally (0 to TALLY_MAX).
    static std::shared_ptr<DemoScene> create(const std::vector<std::string>& args, std::string& error);
    /// Registers "demo" in display's scene registry.
    static void registerScene();

    void update(float dt) override;

  private:
    DemoScene() = default;
    void build(int count);
    void setCount(int n);
    void setLamp(bool on);
    void nextColor();

    int count_ = 0;
    bool lampOn_ = false;
    int colorIndex_ = 0;
    float bounceDir_ = 1;
};

} // namespace shell
