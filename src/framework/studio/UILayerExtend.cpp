// Preparing a widget once: labels, button titles and text-field placeholders get the default font and
// their "##id" texts replaced from the text table. A weak table remembers which widgets are prepared.
#include "src/framework/studio/UILayerExtend.h"

#include "engine/widgets/Button.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/TextField.h"
#include "src/framework/GlobalEnum.h"
#include "src/framework/debug/debug.h"
#include "src/framework/display.h"

#include "engine/base/Log.h"

#include <set>
#include <unordered_map>

using namespace engine;

namespace {
// Prepared widgets by address; an entry whose widget is gone no longer counts.
std::unordered_map<const Node*, std::weak_ptr<Node>>& prepared() {
    static std::unordered_map<const Node*, std::weak_ptr<Node>> m;
    return m;
}

bool isPrepared(const NodePtr& n) {
    auto it = prepared().find(n.get());
    return it != prepared().end() && it->second.lock() == n;
}

void markPrepared(const NodePtr& n) {
    if (prepared().size() > 4096)
        std::erase_if(prepared(), [](const auto& kv) { return kv.second.expired(); });
    prepared()[n.get()] = n;
}
} // namespace

widgets::WidgetPtr UILayerExtend::lookUp(const char* cls, Node* root,
                                         const std::optional<std::string>& name) {
    if (!name) {
        ASSERT(std::string("<") + cls + "> error in function getChild, name is nil.", DEBUG_ERROR, true);
        return nullptr;
    }
    NodePtr node = root ? root->findDescendantByName(*name) : nullptr;
    auto w = std::dynamic_pointer_cast<widgets::Widget>(node);
    if (!w) {
        // A panel that lacks a widget the game uses is a broken asset: say so on the console in every
        // mode, once per widget and panel, as its part of the game silently does nothing.
        if (root) {
            static std::set<std::string> told;
            std::string where = root->getName().empty() ? "a panel" : "'" + root->getName() + "'";
            if (told.insert(where + '/' + *name).second)
                engine::warn(where + " has no widget '" + *name + "' that the game looks up");
        }
        ASSERT(std::string("<") + cls + "> can not getChildByName with " + *name, DEBUG_ERROR, true);
        return nullptr;
    }
    if (isPrepared(w)) return w;
    switch (w->getKind()) {
    case widgets::WidgetKind::Text: {
        auto t = std::static_pointer_cast<widgets::Text>(w);
        t->setFontName(DEFAULT_FONT);
        t->setString(display::trans(t->getString()));
        break;
    }
    case widgets::WidgetKind::Button: {
        auto b = std::static_pointer_cast<widgets::Button>(w);
        b->setTitleFontName(DEFAULT_FONT);
        b->setTitleText(display::trans(b->getTitleText()));
        b->setPressedActionEnabled(true);
        break;
    }
    case widgets::WidgetKind::TextField: {
        auto f = std::static_pointer_cast<widgets::TextField>(w);
        f->setFontName(DEFAULT_FONT);
        f->setPlaceHolder(display::trans(f->getPlaceHolder()));
        break;
    }
    default:
        break;
    }
    markPrepared(w);
    return w;
}

widgets::WidgetPtr UILayerExtend::getChild(Node* root, const std::optional<std::string>& name) {
    return lookUp("UILayerExtend", root, name);
}

widgets::WidgetPtr UIWidgetExtend::getChild(Node* root, const std::optional<std::string>& name) {
    return lookUp("UIWidgetExtend", root, name);
}
