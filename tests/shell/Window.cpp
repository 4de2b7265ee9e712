// The game in a real window, driven by real SDL events through the shell's window loop: clicks land
// on the drawn controls at every window size, touchscreens, swipes that end outside the window, the
// back key, focus, and the sounds the loading scene preloaded.
#include "tests/shell/WindowFixture.h"

#include "common/Headless.h"

#include "engine/audio/AudioEngine.h"
#include "engine/render/SoftWindowRenderer.h"
#include "native/PreferenceStore.h"
#include "native/SoundManager.h"
#include "native/desktop/SdlSoundManager.h"
#include "shell/SceneInspector.h"
#include "src/command/command.h"
#include "src/ui/control/ballControl.h"
#include "src/ui/control/propControl.h"
#include "src/ui/scene/main/PropScene.h"
#include "src/ui/scene/main/mainScene.h"

#include <cmath>

using engine::Vec2;
using testing_support::WindowGame;

namespace {

std::string pref(const std::string& key) {
    return native::PreferenceStore::getInstance()->getStringForKey(key);
}

mainScene* game() {
    return dynamic_cast<mainScene*>(engine::Director::getInstance()->getRunningScene());
}
PropScene* props() {
    return dynamic_cast<PropScene*>(engine::Director::getInstance()->getRunningScene());
}

/// From a first launch to the title with the terms agreed.
void agreeToTerms(WindowGame& w) {
    ASSERT_TRUE(w.waitFor("btn_lookgy")) << "the terms come up on a first launch";
    ASSERT_TRUE(w.click("btn_ok"));
    ASSERT_TRUE(w.until([&] { return !w.visible("btn_lookgy"); })) << "AGREE closes the terms";
}

/// From the title into a running game.
void startGame(WindowGame& w) {
    ASSERT_TRUE(w.waitFor("btn_play"));
    ASSERT_TRUE(w.click("btn_play"));
    ASSERT_TRUE(w.waitFor("btn_getitem"));
    ASSERT_TRUE(w.click("btn_play"));
    ASSERT_TRUE(w.until([] { return game() != nullptr; }));
    ASSERT_TRUE(w.waitFor("btn_Pause"));
}

/// A ball of the field that is flying up through the middle, and where it will be next frame.
std::shared_ptr<ballControl> flyingBall(mainScene& s) {
    for (auto& weak : s.ballControls)
        if (auto b = weak.lock(); b && b->getParent() && b->getPositionY() > 250 && b->getPositionY() < 600)
            return b;
    return nullptr;
}

struct WindowSize {
    const char* name;
    int w, h;
};

void PrintTo(const WindowSize& s, std::ostream* os) {
    *os << s.name << ' ' << s.w << 'x' << s.h;
}

/// Options that make the window draw with one renderer.
std::function<void(shell::Options&)> drawnBy(shell::RendererChoice r) {
    return [r](shell::Options& o) { o.renderer = r; };
}

const char* nameOf(shell::RendererChoice r) {
    return r == shell::RendererChoice::Sdl ? "Sdl" : "Engine";
}

class EveryWindowSize : public ::testing::TestWithParam<std::tuple<WindowSize, shell::RendererChoice>> {};

// Every control of the first launch, the options, the prop selection, the lucky draw and the game
// answers a click at its drawn centre, whichever renderer draws the window.
TEST_P(EveryWindowSize, ClicksLandOnTheDrawnControls) {
    const auto& [size, renderer] = GetParam();
    WindowGame w(size.w, size.h, 960, drawnBy(renderer));
    EXPECT_NE(w.out.str().find(std::string("renderer: ") +
                               (renderer == shell::RendererChoice::Sdl ? "sdl (" : "engine (")),
              std::string::npos)
        << w.out.str();
    agreeToTerms(w);

    ASSERT_TRUE(w.click("btn_install"));
    ASSERT_TRUE(w.waitFor("btn_en")) << "OPTION opens the options";
    ASSERT_TRUE(w.click("btn_en"));
    EXPECT_EQ(pref("PLAY_LANGUAGE"), "en");
    ASSERT_TRUE(w.click("btn_jp"));
    EXPECT_EQ(pref("PLAY_LANGUAGE"), "jp");
    ASSERT_TRUE(w.click("btn_bgmoff"));
    EXPECT_FALSE(native::SoundManager::getInstance()->getMusicState());
    ASSERT_TRUE(w.click("btn_bgmon"));
    EXPECT_TRUE(native::SoundManager::getInstance()->getMusicState());
    ASSERT_TRUE(w.click("btn_close"));
    ASSERT_TRUE(w.until([&] { return !w.visible("btn_en"); })) << "the close button closes the options";

    ASSERT_TRUE(w.waitFor("btn_play"));
    ASSERT_TRUE(w.click("btn_play"));
    ASSERT_TRUE(w.waitFor("btn_getitem")) << "PLAY opens the prop selection";
    ASSERT_TRUE(w.click("btn_getitem"));
    ASSERT_TRUE(w.waitFor("btn_start")) << "the lucky wheel";
    ASSERT_TRUE(w.click("btn_start"));
    EXPECT_EQ(pref("PLAY_COIN"), "9500") << "SPIN pays for a spin";
    w.frames(400); // the wheel stops by itself and lands
    ASSERT_TRUE(w.click("btn_back"));
    ASSERT_TRUE(w.until([] { return props() != nullptr; }));
    ASSERT_TRUE(w.waitFor("btn_getitem"));

    // The prize is the one prop owned: its tile takes it along, a second click puts it back.
    PropScene* p = props();
    propControl* owned = nullptr;
    for (auto& tile : p->shopControls)
        if (tile->text && tile->text->getString() == "1") owned = tile.get();
    ASSERT_TRUE(owned) << "the spin won a prop";
    w.clickAt(w.drawnCentre(*owned));
    EXPECT_EQ(p->propControls[0]->sid, owned->sid) << "a click on a tile takes the prop along";
    w.clickAt(w.drawnCentre(*p->propControls[0]));
    EXPECT_TRUE(p->propControls[0]->sid.empty()) << "a click on a taken prop puts it back";

    ASSERT_TRUE(w.click("btn_play"));
    ASSERT_TRUE(w.until([] { return game() != nullptr; })) << "START starts a game";
    ASSERT_TRUE(w.waitFor("btn_Pause"));
    ASSERT_TRUE(w.click("btn_Pause"));
    ASSERT_TRUE(w.waitFor("btn_retire")) << "the pause button opens the pause view";
    EXPECT_TRUE(game()->state.isPause);
    ASSERT_TRUE(w.click("btn_seoff"));
    EXPECT_FALSE(native::SoundManager::getInstance()->getEffectState());
    ASSERT_TRUE(w.click("btn_seon"));
    EXPECT_TRUE(native::SoundManager::getInstance()->getEffectState());
    ASSERT_TRUE(w.click("btn_close"));
    ASSERT_TRUE(w.until([&] { return !w.visible("btn_retire"); }));
    EXPECT_FALSE(game()->state.isPause) << "the pause view's close button resumes";

    // The end of the game, two clock seconds on: OK on the result goes back to the prop selection.
    game()->state.time = 2;
    ASSERT_TRUE(w.waitFor("btn_tw")) << "the result";
    ASSERT_TRUE(w.click("btn_ok"));
    ASSERT_TRUE(w.until([] { return props() != nullptr; }));
    ASSERT_TRUE(w.waitFor("btn_addPower"));
    ASSERT_TRUE(w.click("btn_addPower"));
    ASSERT_TRUE(w.waitFor("btn_ok")) << "the + button opens the refill";
    ASSERT_TRUE(w.click("btn_close"));
    ASSERT_TRUE(w.until([&] { return !w.visible("btn_ok"); }));
    ASSERT_TRUE(w.click("btn_back"));
    ASSERT_TRUE(w.waitFor("btn_moreGame")) << "back on the title";
}

// Giving a game up from its pause view.
TEST(Window, RetireLeavesTheGameForThePropSelection) {
    WindowGame w(1200, 900);
    agreeToTerms(w);
    startGame(w);
    ASSERT_TRUE(w.click("btn_Pause"));
    ASSERT_TRUE(w.waitFor("btn_retire"));
    ASSERT_TRUE(w.click("btn_retire"));
    EXPECT_TRUE(w.until([] { return props() != nullptr; }));
}

INSTANTIATE_TEST_SUITE_P(
    Window, EveryWindowSize,
    ::testing::Combine(::testing::Values(WindowSize{"DesignSize", 640, 960}, WindowSize{"Smaller", 400, 600},
                                         WindowSize{"OneAndAHalf", 960, 1440},
                                         WindowSize{"LetterboxedWide", 1200, 900},
                                         WindowSize{"LetterboxedTall", 500, 1100},
                                         WindowSize{"FullScreen", 0, 0}),
                       ::testing::Values(shell::RendererChoice::Sdl, shell::RendererChoice::Engine)),
    [](const auto& param) {
        return std::string(std::get<0>(param.param).name) + nameOf(std::get<1>(param.param));
    });

// The engine's rasterizer in the window draws what it draws headless, at any window scale: the
// window's screenshot (the design size) against the same frame drawn by the headless renderer,
// within the tolerance the headless renderer keeps against SDL's. Enlarged, every sprite would be
// smoothed, which a downsampled screenshot cannot match texel for texel; a scaled window is compared
// with smoothing off, which shows that everything lands where it should.
/// Pixels of the window's surface that differ from the frame where it is placed, or from the
/// clear colour in the bars; the frame must be drawn 1:1 and be opaque.
int surfaceMismatches(WindowGame& w, engine::SoftWindowRenderer& window) {
    SDL_Surface* s = SDL_GetWindowSurface(w.window());
    if (!s || s->format->BytesPerPixel != 4) return -1;
    const engine::PixelImage frame = window.readPixels();
    const engine::Rect at = window.letterbox().pixelRect();
    const int ox = int(std::lround(at.origin.x)), oy = int(std::lround(at.origin.y));
    const engine::Color4B bar = engine::Director::getInstance()->getClearColor();
    int differ = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const Uint32 p =
                static_cast<const Uint32*>(s->pixels)[size_t(y) * size_t(s->pitch / 4) + size_t(x)];
            Uint8 r, g, b;
            SDL_GetRGB(p, s->format, &r, &g, &b);
            const int fx = x - ox, fy = y - oy;
            const bool inFrame = fx >= 0 && fy >= 0 && fx < frame.width && fy < frame.height;
            const uint8_t* want =
                inFrame ? &frame.rgba[(size_t(fy) * size_t(frame.width) + size_t(fx)) * 4] : nullptr;
            const bool same =
                want ? r == want[0] && g == want[1] && b == want[2] : r == bar.r && g == bar.g && b == bar.b;
            differ += !same;
        }
    return differ;
}

// The engine writes into the window's surface only the tiles that changed; after the window was
// uncovered or resized it writes all of it. Either way the window shows the frame.
TEST(Window, TheEngineRendererKeepsTheWindowShowingEachFrame) {
    WindowGame w(640, 960, 960, drawnBy(shell::RendererChoice::Engine));
    auto* window = dynamic_cast<engine::SoftWindowRenderer*>(engine::Director::getInstance()->getRenderer());
    ASSERT_TRUE(window);
    agreeToTerms(w);
    startGame(w);
    int partial = 0;
    for (int i = 0; i < 90; ++i) {
        w.frames(1);
        partial += !window->shownWhole() && window->shownPixels() > 0;
    }
    EXPECT_GT(partial, 45) << "a game in play shows the parts that changed";
    EXPECT_EQ(surfaceMismatches(w, *window), 0);

    w.windowEvent(SDL_WINDOWEVENT_EXPOSED);
    w.frames(1);
    EXPECT_TRUE(window->shownWhole()) << "an uncovered window is shown whole";
    EXPECT_EQ(surfaceMismatches(w, *window), 0);

    // Wider: bars left and right, the frame still 1:1.
    SDL_SetWindowSize(w.window(), 1000, 960);
    w.frames(3);
    for (int i = 0; i < 30; ++i)
        w.frames(1);
    EXPECT_EQ(surfaceMismatches(w, *window), 0);
}

TEST(Window, TheEngineRendererShowsTheHeadlessPictureAtEveryScale) {
    for (const WindowSize& size :
         {WindowSize{"DesignSize", 640, 960}, WindowSize{"OneAndAHalf", 960, 1440},
          WindowSize{"Double", 1280, 1920}, WindowSize{"LetterboxedWide", 1200, 900}}) {
        SCOPED_TRACE(size.name);
        const bool scaled = size.w != 640;
        engine::raster::setFilterEnlarged(!scaled);
        WindowGame w(size.w, size.h, 960, drawnBy(shell::RendererChoice::Engine));
        agreeToTerms(w);
        ASSERT_TRUE(w.waitFor("btn_play"));
        w.frames(30);
        auto* window =
            dynamic_cast<engine::SoftWindowRenderer*>(engine::Director::getInstance()->getRenderer());
        ASSERT_TRUE(window);
        EXPECT_FLOAT_EQ(window->screenScale(), std::min(window->letterbox().scale, 2.f))
            << "drawn at the window's size";
        const engine::PixelImage shown = window->readPixels();

        engine::SoftRenderer headless(engine::Size(640, 960), 1);
        headless.beginFrame(engine::Director::getInstance()->getClearColor());
        engine::DrawContext ctx;
        ctx.renderer = &headless;
        w.scene()->visit(ctx);
        headless.endFrame();
        const engine::PixelImage want = headless.readPixels();

        EXPECT_TRUE(testing_support::picturesAgree(shown, want));
        engine::raster::setFilterEnlarged(true);
    }
}

TEST(Window, AMouseSwipeReleasedOutsideTheWindowFlicksTheHeldBall) {
    WindowGame w(1200, 900);
    agreeToTerms(w);
    startGame(w);
    mainScene* s = game();
    std::shared_ptr<ballControl> ball;
    ASSERT_TRUE(w.until([&] { return (ball = flyingBall(*s)) != nullptr; }));
    // Press on the ball: the finger stops and holds it.
    SDL_Point press = w.drawnAt(ball->getPosition());
    w.mouse(SDL_MOUSEBUTTONDOWN, press.x, press.y);
    ASSERT_TRUE(w.until([&] { return s->select_ball.lock() == ball; }, 10)) << "the finger holds the ball";
    Vec2 start = s->touchStart;
    // Swipe up and out over the window's top edge, and let go out there.
    w.mouse(SDL_MOUSEMOTION, press.x + 20, -40);
    w.frames(1);
    w.mouse(SDL_MOUSEBUTTONUP, press.x + 20, -80, 0);
    w.frames(1);
    EXPECT_FALSE(s->figer) << "no finger is left in the field";
    EXPECT_TRUE(s->select_ball.expired());
    EXPECT_FLOAT_EQ(s->touchEnd.y, 960) << "the release is clamped to the field's top edge";
    // One physics step has damped the flick since.
    Vec2 v = ball->getVelocity();
    EXPECT_NEAR(v.x, (s->touchEnd.x - start.x) * 2, 1);
    EXPECT_NEAR(v.y, 1000, 10) << "flicked upwards at full speed";
}

TEST(Window, TwoFingersAtOnceAndAFingerFlick) {
    WindowGame w(1200, 900);
    agreeToTerms(w);
    startGame(w);
    auto& input = engine::Director::getInstance()->getEventDispatcher();
    auto norm = [&](Vec2 design) {
        SDL_Point p = w.drawnAt(design);
        return std::pair<float, float>(float(p.x) / 1200.f, float(p.y) / 900.f);
    };

    auto [ax, ay] = norm(Vec2(200, 700));
    auto [bx, by] = norm(Vec2(450, 650));
    w.finger(SDL_FINGERDOWN, 101, ax, ay);
    w.frames(1);
    ASSERT_TRUE(game()->figer);
    EXPECT_NEAR(game()->figer->getPositionX(), 200, 1.5) << "a finger on the screen places the finger";
    EXPECT_NEAR(game()->figer->getPositionY(), 700, 1.5);
    w.finger(SDL_FINGERDOWN, 102, bx, by);
    w.frames(1);
    EXPECT_EQ(input.getActiveTouchCount(), 2u);
    EXPECT_EQ(w.loop().input().activeTouches(), 2u);
    ASSERT_TRUE(game()->figer);
    EXPECT_NEAR(game()->figer->getPositionX(), 450, 1.5) << "as every touch that begins, the second moves it";
    EXPECT_NEAR(game()->figer->getPositionY(), 650, 1.5);
    w.finger(SDL_FINGERUP, 102, bx, by);
    w.finger(SDL_FINGERUP, 101, ax, ay);
    w.frames(1);
    EXPECT_EQ(input.getActiveTouchCount(), 0u);
    EXPECT_FALSE(game()->figer);

    // Events made up from the other kind arrive once, as what they really are.
    w.finger(SDL_FINGERDOWN, 7, ax, ay, SDL_MOUSE_TOUCHID);
    w.mouse(SDL_MOUSEBUTTONDOWN, 500, 400, SDL_BUTTON_LMASK, SDL_TOUCH_MOUSEID);
    w.frames(1);
    EXPECT_EQ(input.getActiveTouchCount(), 0u);

    mainScene* s = game();
    std::shared_ptr<ballControl> ball;
    ASSERT_TRUE(w.until([&] { return (ball = flyingBall(*s)) != nullptr; }));
    auto [px, py] = norm(ball->getPosition());
    w.finger(SDL_FINGERDOWN, 55, px, py);
    ASSERT_TRUE(w.until([&] { return s->select_ball.lock() == ball; }, 10)) << "a finger holds the ball";
    Vec2 start = s->touchStart;
    auto [ex, ey] = norm(start + Vec2(60, 30));
    w.finger(SDL_FINGERMOTION, 55, ex, ey);
    w.finger(SDL_FINGERUP, 55, ex, ey);
    w.frames(1);
    Vec2 v = ball->getVelocity();
    EXPECT_NEAR(v.x, 120, 4) << "flicked the way the finger swiped";
    EXPECT_NEAR(v.y, 210, 14);
    EXPECT_FALSE(s->figer);
}

TEST(Window, EscapeTapsTheScreensOwnBackControl) {
    WindowGame w(1200, 900);
    ASSERT_TRUE(w.waitFor("btn_lookgy"));
    w.key(SDLK_ESCAPE);
    w.frames(30);
    EXPECT_TRUE(w.visible("btn_lookgy")) << "the terms have no close button: Escape does nothing";
    ASSERT_TRUE(w.click("btn_ok"));
    ASSERT_TRUE(w.until([&] { return !w.visible("btn_lookgy"); }));

    w.key(SDLK_ESCAPE);
    w.frames(30);
    EXPECT_TRUE(w.visible("btn_moreGame")) << "the title with nothing open stays";

    ASSERT_TRUE(w.click("btn_install"));
    ASSERT_TRUE(w.waitFor("btn_en"));
    w.key(SDLK_ESCAPE);
    ASSERT_TRUE(w.until([&] { return !w.visible("btn_en"); }, 60)) << "Escape closes the options";

    ASSERT_TRUE(w.click("btn_play"));
    ASSERT_TRUE(w.waitFor("btn_getitem"));
    ASSERT_TRUE(w.click("btn_addPower"));
    ASSERT_TRUE(w.waitFor("btn_ok"));
    w.key(SDLK_ESCAPE);
    ASSERT_TRUE(w.until([&] { return !w.visible("btn_ok"); }, 60)) << "Escape closes the buy-energy view";
    EXPECT_TRUE(props()) << "and only the view";

    ASSERT_TRUE(w.click("btn_getitem"));
    ASSERT_TRUE(w.waitFor("btn_start"));
    w.key(SDLK_ESCAPE);
    ASSERT_TRUE(w.until([] { return props() != nullptr; }, 60)) << "Escape leaves the lucky draw";
    ASSERT_TRUE(w.waitFor("btn_getitem"));
    w.key(SDLK_ESCAPE);
    ASSERT_TRUE(w.until([&] { return w.visible("btn_moreGame") != nullptr; }, 60))
        << "Escape goes back from the prop selection to the title";

    startGame(w);
    w.key(SDLK_ESCAPE);
    ASSERT_TRUE(w.waitFor("btn_retire")) << "Escape in a game pauses it";
    EXPECT_TRUE(game()->state.isPause);
    w.key(SDLK_ESCAPE);
    ASSERT_TRUE(w.until([&] { return !w.visible("btn_retire"); }, 60));
    EXPECT_FALSE(game()->state.isPause) << "Escape in the pause view resumes";
}

TEST(Window, LosingFocusLiftsTheFingerAndPausesUntilItComesBack) {
    WindowGame w(640, 960);
    agreeToTerms(w);
    startGame(w);
    mainScene* s = game();
    auto* d = engine::Director::getInstance();
    auto* sound = dynamic_cast<native::desktop::SdlSoundManager*>(native::SoundManager::getInstance());
    ASSERT_TRUE(sound);

    SDL_Point p = w.drawnAt(Vec2(320, 600));
    w.mouse(SDL_MOUSEBUTTONDOWN, p.x, p.y);
    w.frames(1);
    ASSERT_TRUE(s->figer);
    w.windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    w.frames(1);
    EXPECT_TRUE(d->isPaused());
    EXPECT_TRUE(sound->isPaused());
    EXPECT_FALSE(s->figer) << "a cancelled touch lifts the finger";
    EXPECT_EQ(d->getEventDispatcher().getActiveTouchCount(), 0u);
    w.mouse(SDL_MOUSEBUTTONUP, p.x, p.y, 0);
    w.frames(1);
    EXPECT_FALSE(s->figer) << "the release of a lifted touch does nothing";

    double clock = w.loop().gameTime();
    w.frames(30);
    EXPECT_EQ(w.loop().gameTime(), clock) << "no game time passes while unfocused";
    w.windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    w.frames(1);
    EXPECT_FALSE(d->isPaused());
    EXPECT_FALSE(sound->isPaused());
    EXPECT_FALSE(s->state.isPause) << "the game runs on as before";

    // A game the player paused stays paused when the focus comes back.
    ASSERT_TRUE(w.click("btn_Pause"));
    ASSERT_TRUE(w.waitFor("btn_retire"));
    w.windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    w.frames(1);
    w.windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    w.frames(1);
    EXPECT_TRUE(game()->state.isPause);
    EXPECT_TRUE(w.visible("btn_retire"));
}

// The sound service plays on the engine's one device what the loading scene preloaded there: the
// game's music and the catalogue's effects sound without being decoded again.
TEST(Window, TheGamePlaysTheSoundsTheLoadingScenePreloaded) {
    WindowGame w(640, 960);
    agreeToTerms(w);
    auto& audio = engine::AudioEngine::getInstance();
    auto* sound = dynamic_cast<native::desktop::SdlSoundManager*>(native::SoundManager::getInstance());
    ASSERT_TRUE(sound);
    ASSERT_TRUE(sound->hasDevice());
    EXPECT_EQ(audio.getCurrentMusic(), "res/sound/background.mp3") << "the title's music";
    const int decodes = audio.getDecodeCount();

    startGame(w);
    EXPECT_EQ(audio.getCurrentMusic(), "res/sound/fight.mp3");
    int effects = sound->getEffectsStarted();
    for (auto& [name, entry] : Command->sounds) {
        if (entry.loadtype != 1) continue;
        sound->playEffect(entry.url);
        EXPECT_EQ(sound->getEffectsStarted(), ++effects) << entry.url;
    }
    EXPECT_EQ(audio.getDecodeCount(), decodes) << "every sound played came from the preload";
}

} // namespace
