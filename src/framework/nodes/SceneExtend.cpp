// The scene handler: the usual mapping, and on exit the texture report when memory reports are on.
#include "src/framework/nodes/SceneExtend.h"

#include "engine/core/Director.h"
#include "src/framework/debug/DebugPanel.h"
#include "src/framework/debug/debug.h"

namespace {
// Every scene asks for the debug button; showdebug itself looks at debug mode.
[[maybe_unused]] const bool debugHookInstalled = (SceneExtendBase::showdebug = ::showdebug, true);
} // namespace

void SceneExtendBase::initSceneExtend(engine::Scene* self, const std::string& sceneName) {
    name = sceneName.empty() ? "<unknown-scene>" : sceneName;
    self->setNodeEventHandler([this](const std::string& e) { sceneEvent(e); });
    _uiLayer = engine::Layer::create();
    self->addChild(_uiLayer);
    if (showdebug) showdebug(self);
}

void SceneExtendBase::sceneEvent(const std::string& event) {
    dispatchNodeEvent(event);
    if (event == engine::Node::EVENT_EXIT && DEBUG_MEM) {
        // The report is asked for by its own switch: outside debug mode, where the log is silent, it
        // still reaches the console.
        std::string report = engine::Director::getInstance()->getTextureCache().getCachedTextureInfo();
        if (DEBUG_TAG)
            mlog(report);
        else
            consolePrint(report);
    }
}
