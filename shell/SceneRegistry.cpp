// The scene registry.
#include "shell/SceneRegistry.h"

#include "engine/core/Director.h"

namespace shell {

// Keeps a map of factories by name and a list of which name made which scene. Entering looks up
// the factory, runs it, records the scene and then shows it through the director, unless the entry
// has already done so itself. The list holds scenes weakly, so being remembered keeps none of them
// alive.
SceneRegistry& SceneRegistry::getInstance() {
    static SceneRegistry r;
    return r;
}

void SceneRegistry::add(const std::string& name, Factory factory) { factories_[name] = {std::move(factory), false}; }

void SceneRegistry::addShown(const std::string& name, Factory enter) { factories_[name] = {std::move(enter), true}; }

std::vector<std::string> SceneRegistry::names() const {
    std::vector<std::string> out;
    for (auto& [name, f] : factories_)
        out.push_back(name);
    return out;
}

bool SceneRegistry::enter(const std::string& name, const std::vector<std::string>& args, std::string& error) {
    auto it = factories_.find(name);
    if (it == factories_.end()) {
        error = "no scene named \"" + name + "\"";
        std::string known;
        // The system's scenes also go by their source paths; the short names are enough here.
        for (auto& n : names())
            if (n.find('/') == std::string::npos) known += (known.empty() ? "" : ", ") + n;
        if (!known.empty()) error += " (known: " + known + ")";
        return false;
    }
    // Cleared so that text left from an earlier call cannot pass for this factory's reason below.
    error.clear();
    // A copy, so the factory may replace its own entry or clear the registry while it runs.
    Entry entry = it->second;
    engine::ScenePtr scene = entry.make(args, error);
    if (!scene) {
        if (error.empty()) error = "the scene \"" + name + "\" could not be made";
        return false;
    }
    remember(scene, name);
    if (entry.showsItself) return true;
    auto* d = engine::Director::getInstance();
    if (d->getRunningScene())
        d->replaceScene(scene);
    else
        d->runWithScene(scene);
    return true;
}

void SceneRegistry::remember(const engine::ScenePtr& scene, const std::string& name) {
    // Entries of destroyed scenes are dropped on each addition, which keeps the list from growing
    // with every scene entered.
    std::erase_if(made_, [](const auto& e) { return e.first.expired(); });
    made_.emplace_back(scene, name);
}

std::string SceneRegistry::nameOf(const engine::Scene* scene) const {
    if (!scene) return "";
    // Searched from the newest, so a scene remembered twice answers to its latest name; an expired
    // entry locks to null and cannot match a new scene at a reused address.
    for (auto it = made_.rbegin(); it != made_.rend(); ++it)
        if (auto s = it->first.lock(); s.get() == scene) return it->second;
    return scene->getName();
}

void SceneRegistry::clear() {
    factories_.clear();
    made_.clear();
}

} // namespace shell
