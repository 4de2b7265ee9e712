// For now the system is the engine demo.
#include "shell/SystemMain.h"

#include "engine/base/Log.h"
#include "shell/DemoScene.h"
#include "shell/SceneRegistry.h"

namespace shell {

void runSystemMain() {
    DemoScene::registerScene();
    std::string error;
    if (!SceneRegistry::getInstance().enter(DemoScene::NAME, {}, error))
        engine::warn("cannot start: " + error);
}

} // namespace shell
