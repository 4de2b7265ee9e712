// The scenes of the game by name. Each scene adds its line here as it is written.
#include "src/ui/scene/SceneRegistry.h"

#include "src/framework/display.h"

void registerScenes() {}
