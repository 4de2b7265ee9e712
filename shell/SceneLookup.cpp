// The scene look-up of the shell's tools, over display's registry.
#include "shell/SceneLookup.h"

#include "engine/base/ShownText.h"
#include "src/framework/display.h"

#include <algorithm>

namespace shell {

// Translates full or short names into scenes of display's registry, and running scenes back into
// short names. It holds no state of its own: each call asks display afresh. Entering resolves the
// name, builds the scene from the text arguments and only then switches, so an unknown name or a
// failed build returns before the window stack is reset.
SceneLookup& SceneLookup::getInstance() {
    static SceneLookup r;
    return r;
}

std::string SceneLookup::shortName(const std::string& name) {
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// An exact registered name wins over a short form; when two paths end in the same part, the first
// in display's order is taken.
std::string SceneLookup::resolve(const std::string& name) const {
    if (display::isSceneRegistered(name)) return name;
    for (const std::string& registered : display::registeredScenes())
        if (shortName(registered) == name) return registered;
    return "";
}

// Two paths with the same last part give that short name twice, as duplicates are kept.
std::vector<std::string> SceneLookup::names() const {
    std::vector<std::string> out;
    for (const std::string& registered : display::registeredScenes())
        out.push_back(shortName(registered));
    std::sort(out.begin(), out.end());
    return out;
}

bool SceneLookup::enter(const std::string& name, const std::vector<std::string>& args, std::string& error) {
    error.clear();
    std::string registered = resolve(name);
    if (registered.empty()) {
        error = "no scene named " + engine::shownText(name);
        std::string known;
        for (auto& n : names())
            known += (known.empty() ? "" : ", ") + n;
        if (!known.empty()) error += " (known: " + known + ")";
        return false;
    }
    Value list = Value::array();
    for (auto& a : args)
        list.push_back(a);
    // The build comes before the reset, since a null scene must leave the current windows in
    // place.
    engine::ScenePtr scene = display::buildScene(registered, list, &error);
    if (!scene) return false;
    display::resetWindowStack();
    display::replaceScene(scene);
    return true;
}

std::string SceneLookup::nameOf(const engine::Scene* scene) const {
    if (!scene) return "";
    std::string registered = display::registeredNameOf(scene);
    return registered.empty() ? scene->getName() : shortName(registered);
}

void SceneLookup::clear() {
    display::clearSceneRegistry();
}

} // namespace shell
