// The headless fixture.
#include "common/Headless.h"

#include "engine/base/CallbackGuard.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <cstdlib>

namespace testing_support {

using namespace engine;

// Resets the shared Director first so that an earlier test's scene does not carry over, then gives
// the window and the renderer the same design size.
Headless::Headless(Backend backend, int height) {
    // The final 0 keeps a driver that the environment has already chosen.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Director* d = Director::getInstance();
    d->reset();
    Size design(640, float(height));
    d->setWinSize(design);
    d->setRenderer(backend == Backend::Software ? createOffscreenRenderer(design)
                                                : createNullRenderer(design));
    FileUtils::getInstance().reset();
    FileUtils::getInstance().setResourceRoot(PIPPALO_SOURCE_DIR);
    // The sink captures this, so the destructor has to remove it before the object is gone.
    setWarningSink([this](const std::string& w) { warnings_.push_back(w); });
    setCallbackErrorHandler({});
}

// The sink is cleared last: warnings raised during the reset still reach warnings_, which is
// destroyed after this body.
Headless::~Headless() {
    Director* d = Director::getInstance();
    d->reset();
    d->setRenderer(createNullRenderer(Size(640, 960)));
    setWarningSink({});
}

void Headless::show(const ScenePtr& scene) {
    Director* d = Director::getInstance();
    if (!d->getRunningScene())
        d->runWithScene(scene);
    else {
        d->replaceScene(scene);
        // The switch takes effect in a frame, so one is run here, which also moves game time on by
        // 1/60 s.
        step(1);
    }
}

void Headless::step(int frames) {
    // Only the last frame is ever looked at, so only it is drawn.
    for (int i = 0; i < frames; ++i)
        Director::getInstance()->mainLoop(1.0 / 60.0, i == frames - 1);
}

// Dispatched at once, without running a frame; step afterwards to see the effect drawn.
void Headless::touchDown(float x, float y, int id) {
    Director::getInstance()->getEventDispatcher().dispatchTouch(TouchPhase::Began, id, Vec2(x, y));
}
void Headless::touchMove(float x, float y, int id) {
    Director::getInstance()->getEventDispatcher().dispatchTouch(TouchPhase::Moved, id, Vec2(x, y));
}
void Headless::touchUp(float x, float y, int id) {
    Director::getInstance()->getEventDispatcher().dispatchTouch(TouchPhase::Ended, id, Vec2(x, y));
}

Color4B Headless::pixel(int x, int y) {
    return Director::getInstance()->getRenderer()->readPixels().at(x, y);
}

bool Headless::screenshot(const std::string& path) {
    return Director::getInstance()->getRenderer()->saveScreenshot(path);
}

bool near(Color4B a, Color4B b, int t) {
    return std::abs(a.r - b.r) <= t && std::abs(a.g - b.g) <= t && std::abs(a.b - b.b) <= t &&
           std::abs(a.a - b.a) <= t;
}

::testing::AssertionResult picturesAgree(const engine::PixelImage& got, const engine::PixelImage& want) {
    // Must come first, because the loop indexes both buffers by the size of want.
    if (got.width != want.width || got.height != want.height || got.rgba.size() != want.rgba.size())
        return ::testing::AssertionFailure() << "a picture of " << got.width << " x " << got.height
                                             << ", not " << want.width << " x " << want.height;
    size_t close = 0, total = want.rgba.size() / 4;
    // Compares red, green and blue only; alpha is left out.
    for (size_t i = 0; i < total; ++i) {
        bool same = true;
        for (size_t c = 0; c < 3; ++c)
            same = same && std::abs(int(got.rgba[i * 4 + c]) - int(want.rgba[i * 4 + c])) <= 6;
        close += same;
    }
    // The share must be strictly above 0.97: of the 614400 pixels at 640 x 960, at least 595969
    // have to agree. Two empty pictures give 0 / 0, which is not above it, so they fail.
    if (double(close) / double(total) > 0.97) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "only " << close << " of " << total << " pixels agree";
}

} // namespace testing_support
