// The scenes of the game by name. Each scene adds its line here as it is written.
#include "src/ui/scene/SceneRegistry.h"

#include "src/framework/display.h"
#include "src/ui/scene/PhysicsTestScene.h"
#include "src/ui/scene/login/BeginScene.h"
#include "src/ui/scene/login/LoadingScene.h"
#include "src/ui/scene/luck/LuckScene.h"
#include "src/ui/scene/main/PropScene.h"
#include "src/ui/scene/main/mainScene.h"

void registerScenes() {
    display::registerScene(LoadingScene::PATH, [](const std::vector<Value>&) { return LoadingScene::create(); });
    display::registerScene(BeginScene::PATH, [](const std::vector<Value>&) { return BeginScene::create(); });
    display::registerScene("src/ui/scene/main/PropScene", [](const std::vector<Value>&) { return PropScene::create(); });
    display::registerScene("src/ui/scene/luck/LuckScene", [](const std::vector<Value>&) { return LuckScene::create(); });
    display::registerScene("src/ui/scene/main/mainScene", mainScene::fromArgs);
    display::registerScene("src/ui/scene/PhysicsTestScene",
                           [](const std::vector<Value>&) { return std::make_shared<PhysicsTestScene>(); });
}
