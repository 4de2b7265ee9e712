// The root of a displayed tree; a scene may carry a physics world that the director steps.
#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace engine {

class Scene;
using ScenePtr = std::shared_ptr<Scene>;

/// A full-screen root node. Its size is the design size; its position is its bottom-left corner.
class Scene : public Node {
  public:
    Scene();
    static ScenePtr create();
    std::string getDescription() const override { return "Scene"; }
    /// Steps the scene's physics, if it has any; the director calls it after the scheduler, unless
    /// the scene is paused.
    virtual void stepPhysics(double dt) {}
    /// A scene that shows other scenes (a transition) answers true.
    virtual bool isTransition() const { return false; }
};

} // namespace engine
