// The headless fixture: a director on the software or null backend, stepped frame by frame, with
// touches at design points and pixel reads.
#pragma once

#include "engine/core/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {

/// Which drawing backend a headless run uses.
enum class Backend { Software, Null };

/// Stands an engine up for one test and tears everything down after it.
class Headless {
  public:
    explicit Headless(Backend backend = Backend::Software, int height = 960);
    ~Headless();
    engine::Director& director() { return *engine::Director::getInstance(); }
    /// Runs the first scene (or replaces the running one and switches at once).
    void show(const engine::ScenePtr& scene);
    /// Runs n frames of exactly 1/60 s; only the last one is drawn.
    void step(int frames = 1);
    /// Runs frames for this many seconds of game time.
    void stepSeconds(double seconds) { step(int(seconds * 60 + 0.5)); }
    void touchDown(float x, float y, int id = 0);
    void touchMove(float x, float y, int id = 0);
    void touchUp(float x, float y, int id = 0);
    void tap(float x, float y, int id = 0) {
        touchDown(x, y, id);
        touchUp(x, y, id);
    }
    /// The colour at a design point of the last drawn frame (software backend).
    engine::Color4B pixel(int x, int y);
    bool screenshot(const std::string& path);
    /// Warnings the engine gave since the fixture started.
    const std::vector<std::string>& warnings() const { return warnings_; }

  private:
    std::vector<std::string> warnings_;
};

/// A gtest fixture holding a software-backend Headless at 640 x 960.
class HeadlessTest : public ::testing::Test {
  protected:
    Headless app{Backend::Software, 960};
};

/// Channels close enough (software blending rounds).
bool near(engine::Color4B a, engine::Color4B b, int tolerance = 3);

/// Two renderers' pictures agree: edges are rasterized by slightly different rules, so only edge
/// pixels may differ (more than 97 % of the pixels within 6 in every colour channel).
::testing::AssertionResult picturesAgree(const engine::PixelImage& got, const engine::PixelImage& want);

} // namespace testing_support
