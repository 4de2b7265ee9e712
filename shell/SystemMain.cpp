// Starts the system through its own main; its scenes and the shell's demo share display's registry.
#include "shell/SystemMain.h"

#include "shell/qa/DemoScene.h"
#include "src/app/data/play.h"
#include "src/gameInit.h"
#include "src/main.h"

namespace shell {

void runSystemMain() {
    DemoScene::registerScene();
    // Each run of the shell starts the game afresh, also when one process runs it several times
    // (tests, benchmarks): the profile is read again from this run's data folder.
    resetGameInit();
    play::resetInstance();
    pippalo::main();
}

} // namespace shell
