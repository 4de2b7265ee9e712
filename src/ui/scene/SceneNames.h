// The registered names of the game's scenes (their paths in the source tree), for the scene switch.
#pragma once

namespace scenes {
inline constexpr const char* LOADING_SCENE = "src/ui/scene/login/LoadingScene";
inline constexpr const char* BEGIN_SCENE = "src/ui/scene/login/BeginScene";
inline constexpr const char* PROP_SCENE = "src/ui/scene/main/PropScene";
inline constexpr const char* MAIN_SCENE = "src/ui/scene/main/mainScene";
inline constexpr const char* LUCK_SCENE = "src/ui/scene/luck/LuckScene";
} // namespace scenes
