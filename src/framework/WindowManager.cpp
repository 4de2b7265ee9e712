// The stack refers to its windows weakly; a window whose scene has gone is dropped before the stack is
// used, so a scene switch that bypassed the reset cannot leave windows of a dead scene on it.
#include "src/framework/WindowManager.h"

#include "src/framework/debug/debug.h"
#include "src/framework/display.h"
#include "src/framework/nodes/SceneExtend.h"

#include <algorithm>
#include <map>

namespace {
// Opens windows through factories looked up by name and tracks them in a stack of weak entries,
// bottom first. Showing a name first drops entries outside the running scene, then either raises
// and refreshes the open window or builds, stacks and attaches a new one. The stack and the shared
// z-order counter go together: closing all windows and the initial set-up reset both, while the
// scene-switch callback empties only the stack.
std::map<std::string, WindowManager::WindowFactory>& factories() {
    // Built on first use, so a registration made during static initialisation finds the map ready.
    static std::map<std::string, WindowManager::WindowFactory> f;
    return f;
}

/// Drops the entries whose window no longer belongs to the running scene.
void prune(std::vector<WindowManager::Entry>& list) {
    engine::Scene* scene = display::getRunningScene();
    std::erase_if(list, [scene](const WindowManager::Entry& e) {
        auto w = e.window.lock();
        return !w || w->getScene() != scene;
    });
}
} // namespace

std::vector<WindowManager::Entry>& WindowManager::list() {
    static std::vector<Entry> l;
    return l;
}

void WindowManager::registerWindow(const std::string& key, WindowFactory factory) {
    factories()[key] = std::move(factory);
}

void WindowManager::showWindow(const std::string& windowpath, const std::vector<Value>& args) {
    mlog("<BaseWindow>: show window name is :" + windowpath);
    prune(list());
    auto [found, moved] = checkAndSwitch(windowpath);
    if (auto open = found ? found->window.lock() : nullptr) {
        // A window already on top keeps its z-order; only one lifted from below needs the current,
        // higher value.
        if (moved) {
            open->setLocalZOrder(BaseWindow::order);
            open->setVisible(true);
        }
        open->refreshview(args);
    } else {
        auto it = factories().find(windowpath);
        engine::Scene* scene = display::getRunningScene();
        if (it == factories().end() || !scene) {
            ASSERT(it == factories().end()
                       ? "<WindowManager>: no window class is registered as " + windowpath
                       : "<WindowManager>: no running scene to show " + windowpath + " on",
                   DEBUG_ERROR);
            return;
        }
        std::shared_ptr<BaseWindow> window = it->second(args);
        // A factory may decline with null; the stack and the order counter then stay as they were.
        if (!window) return;
        pushWindow(window, windowpath);
        window->setLocalZOrder(BaseWindow::order);
        scene->addChild(window, BaseWindow::order);
        window->executEnter();
    }
    // Rises after a refresh too, so values may be skipped. With the counter at 12, a raised window
    // gets 12 and the next new one 13.
    BaseWindow::order += 1;
}

void WindowManager::clsoeAllWindow() {
    // The entries are taken out first, so the loop does not depend on the shared stack while
    // windows are being removed.
    std::vector<Entry> all = std::move(list());
    list().clear();
    for (auto& e : all)
        if (auto w = e.window.lock()) w->removeFromParent(true);
    setSceneUiLayerVisible(true);
    BaseWindow::order = BaseWindow::BASE_ORDER;
}

std::shared_ptr<BaseWindow> WindowManager::getRunningWindow() {
    prune(list());
    return list().empty() ? nullptr : list().back().window.lock();
}

std::shared_ptr<BaseWindow> WindowManager::getScendWindow() {
    prune(list());
    // With three entries this reads index 1.
    return list().size() < 2 ? nullptr : list()[list().size() - 2].window.lock();
}

void WindowManager::pushWindow(std::shared_ptr<BaseWindow> window, const std::string& key) {
    list().push_back(Entry{std::move(window), key});
}

std::pair<std::optional<WindowManager::Entry>, bool> WindowManager::checkAndSwitch(const std::string& key) {
    auto& l = list();
    auto it = std::find_if(l.begin(), l.end(), [&](const Entry& e) { return e.key == key; });
    if (it == l.end()) return {std::nullopt, false};
    if (it + 1 == l.end()) return {*it, false};
    // Copied before the erase, which invalidates the iterator. Asking for A in [A, B, C] leaves
    // [B, C, A].
    Entry e = *it;
    l.erase(it);
    l.push_back(e);
    return {e, true};
}

size_t WindowManager::length() {
    // Counts without pruning, so entries of windows already gone may be included.
    return list().size();
}

void WindowManager::pop() {
    if (!list().empty()) list().pop_back();
}

void WindowManager::removeAll() {
    list().clear();
}

void initWindowManager() {
    WindowManager::removeAll();
    BaseWindow::order = BaseWindow::BASE_ORDER;
    display::setWindowStackReset([] { WindowManager::removeAll(); });
}

void setSceneUiLayerVisible(bool visible) {
    // The cast gives null both without a running scene and for a scene of another type.
    auto* scene = dynamic_cast<SceneExtendBase*>(display::getRunningScene());
    if (scene && scene->_uiLayer) scene->_uiLayer->setVisible(visible);
}
