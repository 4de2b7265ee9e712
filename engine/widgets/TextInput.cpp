// The keyboard focus: one weakly held field, a touch watcher that drops the focus on a touch
// elsewhere, and the shell's hook to start and stop platform text input.
#include "engine/widgets/TextInput.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/widgets/TextField.h"

namespace engine::widgets {

namespace {
std::weak_ptr<TextField> g_focused;
std::function<void(bool)> g_ime;
std::shared_ptr<EventListenerTouchOneByOne> g_outside;
} // namespace

std::shared_ptr<TextField> TextInput::getFocused() {
    auto f = g_focused.lock();
    if (f && (!f->isAttached() || !f->isRunning())) return nullptr;
    return f;
}

bool TextInput::isActive() {
    return getFocused() != nullptr;
}

bool TextInput::feed(const std::string& utf8) {
    auto f = getFocused();
    if (!f) return false;
    f->insertText(utf8);
    return true;
}

bool TextInput::key(Key k) {
    auto f = getFocused();
    if (!f) return false;
    switch (k) {
    case Key::Backspace:
        f->deleteBackward();
        break;
    case Key::Return:
        if (f->getInputMode() == InputMode::Any)
            f->insertText("\n");
        else
            detach();
        break;
    case Key::Escape:
        detach();
        break;
    }
    return true;
}

void TextInput::removeOutsideListener() {
    if (g_outside) Director::getInstance()->getEventDispatcher().removeEventListener(g_outside);
    g_outside.reset();
}

void TextInput::attach(const std::shared_ptr<TextField>& field) {
    if (!field) return;
    auto old = g_focused.lock();
    if (old == field && field->isAttached()) return;
    bool wasActive = old && old->isAttached();
    if (old && old != field) old->setAttached(false);
    g_focused = field;
    removeOutsideListener();
    // Runs before every node listener and takes nothing: it only notices touches outside the field.
    g_outside = EventListenerTouchOneByOne::create();
    g_outside->onTouchBegan = [](Touch& t) {
        if (auto f = g_focused.lock(); f && f->isAttached() && !f->hitTest(t.getLocation())) detach();
        return false;
    };
    Director::getInstance()->getEventDispatcher().addEventListenerWithFixedPriority(g_outside, -1000);
    field->setAttached(true);
    if (!wasActive && g_ime) g_ime(true);
}

void TextInput::detach() {
    auto f = g_focused.lock();
    g_focused.reset();
    removeOutsideListener();
    if (f && f->isAttached()) {
        f->setAttached(false);
        if (g_ime) g_ime(false);
    }
}

void TextInput::setImeHandler(std::function<void(bool)> handler) {
    g_ime = std::move(handler);
}

} // namespace engine::widgets
