// The shell's look-up into the framework's scene registry: entering a scene by its registered name
// or the short form of it, and the name a running scene answers to.
#pragma once

#include "engine/scene/Scene.h"

#include <string>
#include <vector>

namespace shell {

/// Scene names for the shell's tools. Every scene is registered once, with the framework's display;
/// the tools also accept the last part of a path name ("mainScene" for "src/ui/scene/main/mainScene").
class SceneLookup {
  public:
    static SceneLookup& getInstance();

    /// The registered name that a name or its short form stands for; empty when none does.
    std::string resolve(const std::string& name) const;
    /// The short names of every registered scene, sorted.
    std::vector<std::string> names() const;
    /// Builds the named scene from text arguments and enters it through the system's scene switch
    /// (which empties the window stack; the switch happens at the next frame's switch point). False,
    /// with a reason in error, for an unknown name or refused arguments.
    bool enter(const std::string& name, const std::vector<std::string>& args, std::string& error);
    /// The short registered name a scene was built under, however it was entered; else its node name.
    std::string nameOf(const engine::Scene* scene) const;
    /// Forgets every registered scene: a fresh run registers its own.
    void clear();
    /// The last part of a registered name ("src/ui/scene/main/mainScene" -> "mainScene").
    static std::string shortName(const std::string& name);
};

} // namespace shell
