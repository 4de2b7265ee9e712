// A one-box text input: placeholder, input modes, a length limit, password display and a caret.
#pragma once

#include "engine/widgets/Label.h"
#include "engine/widgets/Scale9Sprite.h"
#include "engine/widgets/Widget.h"

#include <algorithm>

namespace engine::widgets {

class TextField;
using TextFieldPtr = std::shared_ptr<TextField>;

/// What a text field accepts.
enum class InputMode {
    Any = 0,          ///< any text, line breaks included
    EmailAddress = 1, ///< no spaces or line breaks
    Numeric = 2,      ///< one integer
    PhoneNumber = 3,  ///< digits (and + * #)
    Url = 4,          ///< no spaces or line breaks
    Decimal = 5,      ///< a decimal number
    SingleLine = 6,   ///< any text but line breaks
};

/// The label of the return key on on-screen keyboards (the desktop ends typing with Return).
enum class KeyboardReturnType { Default = 0, Done = 1, Send = 2, Search = 3, Go = 4 };

/// A text field. A tap gives it the keyboard focus (TextInput); typed text goes in, filtered by the
/// input mode and cut at the length limit.
class TextField : public Widget {
  public:
    /// What the listener is told.
    enum class EventType { AttachWithIme = 0, DetachWithIme = 1, InsertText = 2, DeleteBackward = 3 };
    using Callback = std::function<void(TextField* sender, EventType type)>;

    TextField();
    static TextFieldPtr create(const std::string& placeholder = "", const std::string& font = "Helvetica",
                               float size = 20);
    WidgetKind getKind() const override { return WidgetKind::TextField; }
    std::string getInspectText() const override { return text_; }

    /// Sets the text (filtered and cut like typed text).
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    /// Shown in its own colour while the text is empty.
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceHolderColor(Color4B c);
    Color4B getPlaceHolderColor() const { return placeholderColor_; }
    /// Look of the typed text.
    void setTextColor(Color4B c);
    Color4B getTextColor() const { return textColor_; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return label_->getSystemFontName(); }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setPlaceHolderFontSize(float size) {
        placeholderSize_ = size;
        refresh();
    }
    /// Alignment of the text (multi-line fields).
    void setTextHorizontalAlignment(TextHAlign a) { label_->setHorizontalAlignment(a); }
    /// Most characters kept (0: no limit).
    void setMaxLength(int n);
    int getMaxLength() const { return maxLength_; }
    void setMaxLengthEnabled(bool on) {
        if (!on) setMaxLength(0);
    }
    bool isMaxLengthEnabled() const { return maxLength_ > 0; }
    /// Shows a bullet for every character.
    void setPasswordEnabled(bool on) {
        password_ = on;
        refresh();
    }
    bool isPasswordEnabled() const { return password_; }
    /// What typing accepts, and the return key label of on-screen keyboards.
    void setInputMode(InputMode m) { mode_ = m; }
    InputMode getInputMode() const { return mode_; }
    void setReturnType(KeyboardReturnType t) { returnType_ = t; }
    KeyboardReturnType getReturnType() const { return returnType_; }
    /// The box that takes touches; 0 x 0: the size of the text.
    void setTouchSize(Size s);
    /// A nine-sliced background drawn over the box (an empty name removes it); false when missing.
    bool setBackgroundImage(const std::string& name, TextureResType type = TextureResType::Plist,
                            Rect capInsets = Rect(1, 1, 1, 1));
    const std::string& getBackgroundImageName() const { return background_.getResourceName(); }
    /// Space between the box's left edge and the text.
    void setTextPadding(float p) { padding_ = std::max(0.f, p); }
    float getTextPadding() const { return padding_; }
    /// Told of focus changes, insertions and deletions.
    void addEventListener(Callback cb) { callback_ = std::move(cb); }

    /// Takes the keyboard focus / gives it back.
    void attachWithIME();
    void detachWithIME();
    bool isAttached() const { return attached_; }
    /// Inserts typed text at the end (filtered, cut at the limit); false when nothing was taken.
    bool insertText(const std::string& utf8);
    /// Removes the last character; false when the text was empty.
    bool deleteBackward();
    /// What the filter of the input mode keeps of a text, given the text already there.
    static std::string filter(InputMode mode, const std::string& existing, const std::string& typed);

    /// The label that draws the text or placeholder.
    Label* getVirtualRenderer() const { return label_.get(); }
    void draw(Renderer& r, const AffineTransform& world, uint8_t opacity, Color3B color) override;
    void exit() override;

  protected:
    void releaseUpEvent() override;

  private:
    friend class TextInput;
    void refresh();
    void notify(EventType t);
    void setAttached(bool on);
    LabelPtr label_;
    std::string text_, placeholder_;
    Color4B textColor_{255, 255, 255, 255};
    Color4B placeholderColor_{166, 166, 166, 255};
    float fontSize_ = 20;
    float placeholderSize_ = 0;
    int maxLength_ = 0;
    bool password_ = false;
    InputMode mode_ = InputMode::SingleLine;
    KeyboardReturnType returnType_ = KeyboardReturnType::Default;
    Size touchSize_;
    Scale9Sprite background_;
    float padding_ = 0;
    bool attached_ = false;
    Callback callback_;
};

} // namespace engine::widgets
