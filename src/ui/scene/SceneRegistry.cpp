// The scenes of the game by name. Each scene adds its line here as it is written.
#include "src/ui/scene/SceneRegistry.h"

#include "src/framework/display.h"
#include "src/ui/scene/PhysicsTestScene.h"
#include "src/ui/scene/SceneNames.h"
#include "src/ui/scene/login/BeginScene.h"
#include "src/ui/scene/login/LoadingScene.h"
#include "src/ui/scene/luck/LuckScene.h"
#include "src/ui/scene/main/PropScene.h"
#include "src/ui/scene/main/mainScene.h"

// Binds each scene name to a factory, so registering builds no scene; one is made when its factory
// runs. All factories but the main scene's ignore the arguments passed with the switch.
void registerScenes() {
    display::registerScene(scenes::LOADING_SCENE,
                           [](const std::vector<Value>&) { return LoadingScene::create(); });
    display::registerScene(scenes::BEGIN_SCENE,
                           [](const std::vector<Value>&) { return BeginScene::create(); });
    display::registerScene(scenes::PROP_SCENE, [](const std::vector<Value>&) { return PropScene::create(); });
    display::registerScene(scenes::LUCK_SCENE, [](const std::vector<Value>&) { return LuckScene::create(); });
    // The main scene's factory is passed directly, because it takes the argument list itself.
    display::registerScene(scenes::MAIN_SCENE, mainScene::fromArgs);
    // The sandbox has no create() of its own, so the factory makes the shared object here.
    display::registerScene(scenes::PHYSICS_TEST_SCENE,
                           [](const std::vector<Value>&) { return std::make_shared<PhysicsTestScene>(); });
}
