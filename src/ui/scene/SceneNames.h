// The one registered name of each scene of the game, for the scene switch: the path in the source
// tree for the scenes of the screen flow, the class name for the physics sandbox.
#pragma once

namespace scenes {
inline constexpr const char* LOADING_SCENE = "src/ui/scene/login/LoadingScene";
inline constexpr const char* BEGIN_SCENE = "src/ui/scene/login/BeginScene";
inline constexpr const char* PROP_SCENE = "src/ui/scene/main/PropScene";
inline constexpr const char* MAIN_SCENE = "src/ui/scene/main/mainScene";
inline constexpr const char* LUCK_SCENE = "src/ui/scene/luck/LuckScene";
inline constexpr const char* PHYSICS_TEST_SCENE = "PhysicsTestScene";
} // namespace scenes
