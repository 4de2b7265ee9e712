// Starts the system through its own main and offers its scenes to the shell's tools by name.
#include "shell/SystemMain.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "shell/DemoScene.h"
#include "shell/SceneRegistry.h"
#include "src/app/data/play.h"
#include "src/framework/display.h"
#include "src/gameInit.h"
#include "src/main.h"

namespace shell {

namespace {

/// The last part of a registered path ("src/ui/scene/main/PlayScene" -> "PlayScene").
std::string shortName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// Every scene of the system, under its full path and its short name; entering one goes through the
/// system's own scene switch. Text arguments are handed on as texts.
void offerSystemScenes() {
    for (const std::string& path : display::registeredScenes()) {
        auto enter = [path](const std::vector<std::string>& args, std::string& error) -> engine::ScenePtr {
            Value list = Value::array();
            for (auto& a : args)
                list.push_back(a);
            engine::ScenePtr scene = display::buildScene(path, list);
            if (!scene) {
                error = "the scene \"" + path + "\" could not be made from these arguments";
                return nullptr;
            }
            display::resetWindowStack();
            display::replaceScene(scene);
            return scene;
        };
        SceneRegistry::getInstance().addShown(path, enter);
        if (shortName(path) != path) SceneRegistry::getInstance().addShown(shortName(path), enter);
    }
}

} // namespace

void runSystemMain() {
    DemoScene::registerScene();
    // Each run of the shell starts the game afresh, also when one process runs it several times
    // (tests, benchmarks): the profile is read again from this run's data folder.
    resetGameInit();
    play::resetInstance();
    Player = nullptr;
    pippalo::main();
    offerSystemScenes();
    // Until the game has a first scene of its own, the engine demo stands in for it.
    if (!engine::Director::getInstance()->getRunningScene()) {
        std::string error;
        if (!SceneRegistry::getInstance().enter(DemoScene::NAME, {}, error)) engine::warn("cannot start: " + error);
    }
}

} // namespace shell
