// The result panel and its labels go by the names of the result view's panel.
#include "shell/ResultReader.h"

#include "shell/SceneInspector.h"

namespace shell {

std::optional<GameResult> readShownResult(engine::Node* scene) {
    engine::Node* panel = findTopmostVisible(scene, "Result_Panel");
    if (!panel) return std::nullopt;
    auto text = [panel](const char* name) {
        engine::Node* n = findTopmostVisible(panel, name);
        return n ? n->getInspectText() : std::string("?");
    };
    return GameResult{text("label_score"), text("label_combo"), text("label_coin")};
}

std::optional<GameResult> ResultWatcher::look(engine::Node* scene) {
    std::optional<GameResult> shown = readShownResult(scene);
    bool cameUp = shown && !up_;
    up_ = shown.has_value();
    return cameUp ? shown : std::nullopt;
}

} // namespace shell
