// The global configuration manager: the game's place for data-driven content, empty for now.
#pragma once

#include "src/framework/ClassBase.h"

/// The configuration manager's class; it holds nothing of its own yet.
class ConfigManagerClass : public Class<"ConfigManager"> {};

/// The global configuration manager, set by the game initialisation (null before).
inline ConfigManagerClass* ConfigManager = nullptr;

/// Sets the global configuration manager (the game initialisation's last step).
inline void initConfigManager() {
    static ConfigManagerClass manager;
    ConfigManager = &manager;
}
