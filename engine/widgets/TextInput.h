// Desktop text entry: the shell feeds typed text and editing keys here, and they go to the text
// field that has the focus.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {
class EventListenerTouchOneByOne;
}

namespace engine::widgets {

class TextField;

/// The keyboard focus of text fields. One focus for the whole program; game thread only.
class TextInput {
  public:
    /// Editing keys the shell reports.
    enum class Key { Backspace, Return, Escape };

    /// Typed text (UTF-8, as SDL text-input events carry it) for the focused field; false when no
    /// field has the focus.
    static bool feed(const std::string& utf8);
    /// An editing key for the focused field; false when no field has the focus (the key is the
    /// game's then).
    static bool key(Key k);
    /// Whether a field has the focus (the shell then sends typed text and editing keys here).
    static bool isActive();
    /// The field with the focus, or null.
    static std::shared_ptr<TextField> getFocused();

    /// Gives a field the focus (the previous one loses it).
    static void attach(const std::shared_ptr<TextField>& field);
    /// Takes the focus away from whichever field has it.
    static void detach();
    /// Called with true when typing starts and false when it ends (the shell starts and stops the
    /// platform's text input there).
    static void setImeHandler(std::function<void(bool active)> handler);

  private:
    static void removeOutsideListener();
};

} // namespace engine::widgets
