// The window fixture: a session with a window, resized (or made full screen) before the first frame.
#include "tests/shell/WindowFixture.h"

#include "shell/SceneInspector.h"
#include "src/app/data/play.h"
#include "src/gameInit.h"

#include <algorithm>
#include <cstdlib>

namespace testing_support {

using engine::Vec2;

// The video driver is chosen before the session exists, because SDL reads the variable when its
// video starts. The size is applied only afterwards, to the open window, and the closing frame
// lets the loop take it in before a test looks at anything.
WindowGame::WindowGame(int w, int h, int height, const std::function<void(shell::Options&)>& adjust) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    char tmpl[] = "/tmp/pippalo-window-XXXXXX";
    // mkdtemp writes the unique name over the X's, so the template has to be a writable array.
    dataDir_ = mkdtemp(tmpl);
    shell::Options o;
    o.height = height;
    o.dataDir = dataDir_.string();
    o.clock = 1767225600; // 2026-01-01
    // Runs after the defaults above, so a test can override any of them.
    if (adjust) adjust(o);
    // The game's initialisation and profile outlive a session inside one process; each one here
    // starts afresh from its own data folder, as the executable does.
    resetGameInit();
    play::resetInstance();
    session_ = std::make_unique<shell::GameSession>(o, out, err);
    if (!session_->started() || !session_->windowLoop()) {
        ADD_FAILURE() << "no window session: " << err.str();
        // A constructor can't use ASSERT_*, and the other methods dereference the window loop
        // unchecked, so the process stops here.
        std::abort();
    }
    loop().setFixedStep(true);
    if (w > 0 && h > 0) {
        SDL_SetWindowSize(window(), w, h);
    } else {
        key(SDLK_F11);
    }
    frames(1);
}

WindowGame::~WindowGame() {
    // The session goes before its folder does; after end() this reset does nothing.
    session_.reset();
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dataDir_, ec);
}

void WindowGame::frames(int n) {
    for (int i = 0; i < n; ++i)
        loop().runFrame();
}

bool WindowGame::until(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        loop().runFrame();
    }
    // One more check, so a condition met by the very last frame still counts.
    return done();
}

engine::Node* WindowGame::visible(const std::string& name) {
    return shell::findTopmostVisible(scene(), name);
}

engine::Node* WindowGame::waitFor(const std::string& name) {
    if (!until([&] { return visible(name) != nullptr; })) return nullptr;
    frames(20); // pop-in animations take 0.2 s
    // Looked up again, since the node may have gone during those 20 frames; the result can
    // therefore be null.
    return visible(name);
}

SDL_Point WindowGame::drawnAt(Vec2 design) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window(), &ww, &wh);
    const float dw = 640, dh = float(loop().window().renderer().getDesignSize().height);
    // With a 1200x900 window and a design height of 960, s = min(1.875, 0.9375) = 0.9375, left =
    // 300 and top = 0. Design point (200, 700) lands at (487, 243): y is flipped, as the design
    // counts it from the bottom, and fractions are cut off.
    float s = std::min(float(ww) / dw, float(wh) / dh);
    float left = (float(ww) - dw * s) / 2, top = (float(wh) - dh * s) / 2;
    return SDL_Point{int(left + design.x * s), int(top + (dh - design.y) * s)};
}

SDL_Point WindowGame::drawnCentre(const engine::Node& node) {
    return drawnAt(shell::centreOf(node));
}

void WindowGame::mouse(uint32_t type, int x, int y, uint32_t buttons, uint32_t which) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = SDL_GetWindowID(window());
        e.motion.which = which;
        // The button mask matters for motion only; presses and releases ignore it.
        e.motion.state = buttons;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.windowID = SDL_GetWindowID(window());
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    // SDL copies the event into its queue, so a local is enough.
    SDL_PushEvent(&e);
}

void WindowGame::finger(uint32_t type, int64_t id, float nx, float ny, int64_t touchId) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touchId;
    e.tfinger.fingerId = id;
    // Finger positions are fractions of the window, 0 to 1, not points as for the mouse.
    e.tfinger.x = nx;
    e.tfinger.y = ny;
    e.tfinger.pressure = type == SDL_FINGERUP ? 0.f : 1.f;
    e.tfinger.windowID = SDL_GetWindowID(window());
    SDL_PushEvent(&e);
}

void WindowGame::key(SDL_Keycode k) {
    // Press and release are both queued before another frame runs.
    for (uint32_t type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(window());
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = k;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
        SDL_PushEvent(&e);
    }
}

void WindowGame::windowEvent(uint8_t event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window());
    e.window.event = event;
    SDL_PushEvent(&e);
}

void WindowGame::clickAt(SDL_Point p) {
    mouse(SDL_MOUSEBUTTONDOWN, p.x, p.y);
    // Gives the press a frame of its own before the release is queued.
    frames(1);
    mouse(SDL_MOUSEBUTTONUP, p.x, p.y, 0);
    frames(1);
}

bool WindowGame::click(const std::string& name) {
    engine::Node* n = visible(name);
    if (!n) return false;
    // The centre is worked out before any frame runs, so the node may disappear in response to the
    // click. True means a node was found and clicked, not that it reacted.
    clickAt(drawnCentre(*n));
    return true;
}

} // namespace testing_support
