// The exit confirmation on a key release (the back or menu key of a phone, Escape on the desktop).
#pragma once

#include "engine/scene/Node.h"

#include <functional>

/// Attaches the exit confirmation to a node.
class EventKeyBoard {
  public:
    /// The alert's title and message.
    static constexpr const char* TITLE = "系统";
    static constexpr const char* MESSAGE = "确定要退出游戏?";

    /// Adds a keyboard listener bound to the object's place in the scene graph: any key release asks
    /// the native side whether to leave, which answers by letting the player confirm in an alert.
    /// Confirming releases the native resources and ends the app. Returns the object.
    static engine::Node* extend(engine::Node* object);
    /// What ending the app does; the default asks the director to end, and the shell leaves its main
    /// loop after that frame. Empty restores the default.
    static void setEngineEnd(std::function<void()> end);
    /// Shows the exit confirmation (what the native side's answer to a key release runs); nothing
    /// while one is on screen already.
    static void confirmExit();
};
