// Scenes of the system: a name, a window layer, the debug button, and a memory report on exit.
#pragma once

#include "engine/physics/PhysicsScene.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "src/framework/nodes/NodeExtend.h"

#include <functional>
#include <string>

/// What every system scene shares, whatever engine scene it is built on.
class SceneExtendBase : public NodeExtend {
  public:
    /// The name given to the scene factory, or "<unknown-scene>".
    std::string name = "<unknown-scene>";
    /// The window layer the window stack shows and hides.
    std::shared_ptr<engine::Layer> _uiLayer;
    /// Adds the debug button to a scene (installed by the debug panel; only acts in debug mode).
    static inline std::function<void(engine::Scene*)> showdebug;

  protected:
    void initSceneExtend(engine::Scene* self, const std::string& sceneName);
    void sceneEvent(const std::string& event);
};

/// A system scene on an engine scene type.
template <class Base> class SceneExtendOf : public Base, public SceneExtendBase {
  public:
    explicit SceneExtendOf(const std::string& sceneName = "<unknown-scene>") {
        initSceneExtend(this, sceneName);
    }
    std::string getDescription() const override { return "Scene"; }
};

/// A plain system scene.
using SceneExtend = SceneExtendOf<engine::Scene>;
/// A system scene that owns a physics world.
using PhysicsSceneExtend = SceneExtendOf<engine::PhysicsScene>;
