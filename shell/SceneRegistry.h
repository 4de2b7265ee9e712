// Scenes by name: the factories the shell and the system register, and which name made a scene.
#pragma once

#include "engine/scene/Scene.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace shell {

/// Name -> factory taking text arguments. Remembers the name each scene it made was entered under.
class SceneRegistry {
  public:
    /// Makes a scene from text arguments; null when the arguments do not fit (error says why).
    using Factory = std::function<engine::ScenePtr(const std::vector<std::string>& args, std::string& error)>;

    static SceneRegistry& getInstance();

    /// Registers (or replaces) a factory; enter shows what it makes.
    void add(const std::string& name, Factory factory);
    /// Registers (or replaces) an entry that shows the scene it makes itself (the system's own scene
    /// switch, which also empties its window stack) and returns it.
    void addShown(const std::string& name, Factory enter);
    bool has(const std::string& name) const { return factories_.count(name) != 0; }
    /// The registered names, sorted.
    std::vector<std::string> names() const;
    /// Makes the named scene and shows it (at once when nothing runs yet, else at the next frame's
    /// switch point). False, with a reason in error, for an unknown name or refused arguments.
    bool enter(const std::string& name, const std::vector<std::string>& args, std::string& error);
    /// Notes that a scene made elsewhere goes by this name.
    void remember(const engine::ScenePtr& scene, const std::string& name);
    /// The name a scene was entered under; else its node name; else the empty text.
    std::string nameOf(const engine::Scene* scene) const;
    /// Forgets every factory and scene.
    void clear();

  private:
    struct Entry {
        Factory make;
        bool showsItself = false;
    };
    std::map<std::string, Entry> factories_;
    std::vector<std::pair<std::weak_ptr<engine::Scene>, std::string>> made_;
};

} // namespace shell
