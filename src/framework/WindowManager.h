// The window stack over the running scene: opens windows by class identifier, brings an open one
// back to the top instead of opening it twice, and keeps their z-orders rising.
#pragma once

#include "src/framework/BaseWindow.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/// The stack of windows, bottom first.
class WindowManager {
  public:
    /// Makes a window of a class from the showWindow arguments.
    using WindowFactory = std::function<std::shared_ptr<BaseWindow>(const std::vector<Value>& args)>;
    /// One window on the stack and the identifier it was opened with. The scene owns the window;
    /// the stack only refers to it.
    struct Entry {
        std::weak_ptr<BaseWindow> window;
        std::string key;
    };

    /// Registers a window class under its identifier.
    static void registerWindow(const std::string& key, WindowFactory factory);

    /// Opens the window of windowpath, or brings the open one to the top and refreshes it.
    static void showWindow(const std::string& windowpath, const std::vector<Value>& args = {});
    /// Removes every window from the scene, empties the stack, shows the scene's UI layer and sets
    /// order back to its start.
    static void clsoeAllWindow();
    /// The top window, or null.
    static std::shared_ptr<BaseWindow> getRunningWindow();
    /// The window below the top one, or null.
    static std::shared_ptr<BaseWindow> getScendWindow();
    /// Appends an entry.
    static void pushWindow(std::shared_ptr<BaseWindow> window, const std::string& key);
    /// The first entry from the bottom with key, moved to the top when it was not there; and whether
    /// it was moved.
    static std::pair<std::optional<Entry>, bool> checkAndSwitch(const std::string& key);
    /// Entries on the stack.
    static size_t length();
    /// Removes the top entry (the window node stays where it is).
    static void pop();
    /// Empties the stack without touching any node.
    static void removeAll();
    /// The entries, bottom first.
    static const std::vector<Entry>& entries() { return list(); }

  private:
    static std::vector<Entry>& list();
};

/// Sets up the window stack as the game initialisation does: empty, with order at its start, and
/// emptied again by every scene switch.
void initWindowManager();
/// Shows or hides the running scene's UI layer (nothing when the scene has none).
void setSceneUiLayerVisible(bool visible);
