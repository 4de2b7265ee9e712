// The game initialisation: one step a line, in order; each step relies on the ones above it.
#include "src/gameInit.h"

#include "src/PippaloServices.h"
#include "src/app/config/ConfigManager.h"
#include "src/app/data/play.h"
#include "src/command/command.h"
#include "src/command/language.h"
#include "src/framework/WindowManager.h"
#include "src/framework/api/NoticeCenter.h"

#include <memory>

namespace {
bool done = false;
std::unique_ptr<command>& commandInstance() {
    static std::unique_ptr<command> c;
    return c;
}
} // namespace

void gameInit() {
    if (done) return;
    done = true;
    // MAX_POWER and GET_POWER_TIME are compile-time constants (above in gameInit.h).
    // The framework reaches the game's catalogue, texts, styles and connection manager through these.
    installGameServices();
    loadLanguageTable();
    initNoticeCenter();
    // The event codes (EventType.h) and the physics category names (constantCommand.h) are constants.
    initWindowManager();
    // Command's panel catalogue is chosen from UI_VSIZE here, so the design size is final by now.
    commandInstance() = std::make_unique<command>();
    Command = commandInstance().get();
    // Reads the preference store once and credits the energy regained while the game was closed.
    play::getInstance();
    // The configuration manager; the configuration base and the screen mask need no set-up.
    initConfigManager();
}

void resetGameInit() {
    done = false;
}
