// Text field: editing, filtering by input mode, and drawing with placeholder and caret.
#include "engine/widgets/TextField.h"

#include "engine/base/CallbackGuard.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/widgets/TextInput.h"
#include "engine/widgets/TextRenderer.h"

#include <cmath>

namespace engine::widgets {

// Holds the text as UTF-8 and pushes it through refresh into a label, which shows the placeholder,
// bullets or the text itself. Text from setString and insertText passes the input-mode filter and
// a limit counted in code points; insertText and deleteBackward also notify the callback once the
// label is up to date. releaseUpEvent attaches a running field to TextInput, and exit detaches it.
// Drawing relies on the size that refresh left, so a change to text, font or box has to end in
// refresh.
TextField::TextField() : label_(Label::createWithSystemFont("", "Helvetica", 20)) {
    label_->setAnchorPoint(Vec2(0, 0.5f));
    setTouchEnabled(true);
    refresh();
}

TextFieldPtr TextField::create(const std::string& placeholder, const std::string& font, float size) {
    auto f = std::make_shared<TextField>();
    f->label_->setSystemFontName(font);
    f->fontSize_ = size;
    f->placeholder_ = placeholder;
    f->refresh();
    return f;
}

void TextField::refresh() {
    bool showPlaceholder = text_.empty();
    std::string shown;
    if (showPlaceholder)
        shown = placeholder_;
    else if (password_) {
        for (uint32_t cp : decodeUtf8(text_))
            shown += cp == '\n' ? "\n" : "\xE2\x80\xA2"; // a bullet per character
    } else
        shown = text_;
    // The placeholder's own size applies only while it is shown and above 0; otherwise fontSize_
    // is used.
    label_->setSystemFontSize(showPlaceholder && placeholderSize_ > 0 ? placeholderSize_ : fontSize_);
    label_->setTextColor(showPlaceholder ? placeholderColor_ : textColor_);
    label_->setString(shown);
    if (touchSize_.width > 0 && touchSize_.height > 0)
        setContentSize(touchSize_);
    else {
        // Without a box the field measures its text, and at least one line of the font.
        Size s = label_->getContentSize();
        float lineH = TextRenderer::getInstance().measure("Ag", label_->getStyle()).height;
        setContentSize(Size(std::max(s.width, fontSize_), std::max(s.height, lineH)));
    }
}

void TextField::notify(EventType t) {
    // The copy keeps the function alive while it runs, even if the callback replaces callback_.
    auto cb = callback_;
    if (cb) guarded([&] { cb(this, t); });
}

void TextField::setString(const std::string& text) {
    // The new text replaces the old, so the filter starts from an empty existing string. With a
    // limit of 3, "añbc" is cut to "añb": 4 bytes, but 3 code points.
    std::string f = filter(mode_, "", text);
    if (maxLength_ > 0) {
        auto cps = decodeUtf8(f);
        if (cps.size() > size_t(maxLength_)) {
            std::string cut;
            for (int i = 0; i < maxLength_; ++i)
                appendUtf8(cut, cps[size_t(i)]);
            f = cut;
        }
    }
    text_ = f;
    refresh();
}

void TextField::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refresh();
}

void TextField::setPlaceHolderColor(Color4B c) {
    placeholderColor_ = c;
    refresh();
}

void TextField::setTextColor(Color4B c) {
    textColor_ = c;
    refresh();
}

void TextField::setFontName(const std::string& name) {
    label_->setSystemFontName(name);
    refresh();
}

void TextField::setFontSize(float size) {
    if (size <= 0) return;
    fontSize_ = size;
    refresh();
}

void TextField::setMaxLength(int n) {
    maxLength_ = std::max(0, n);
    // Running the current text through setString again cuts it to the new limit; 0 means no limit.
    if (maxLength_ > 0) setString(text_);
}

bool TextField::setBackgroundImage(const std::string& name, TextureResType type, Rect capInsets) {
    if (name.empty()) {
        background_.setSpriteFrame(nullptr);
        return true;
    }
    background_.setCapInsets(capInsets);
    return background_.loadImage(name, type);
}

void TextField::setTouchSize(Size s) {
    touchSize_ = s;
    refresh();
}

std::string TextField::filter(InputMode mode, const std::string& existing, const std::string& typed) {
    std::string out;
    // The decimal point and the leading minus depend on what is already there: in Decimal mode
    // "1.5" plus ".2" keeps only "2", while "a-5" typed into an empty field gives "-5", since the
    // dropped "a" leaves out empty.
    bool hasDot = existing.find('.') != std::string::npos;
    bool empty = existing.empty();
    for (uint32_t cp : decodeUtf8(typed)) {
        bool digit = cp >= '0' && cp <= '9';
        bool keep = false;
        switch (mode) {
        case InputMode::Any:
            keep = cp == '\n' || cp >= 0x20;
            break;
        case InputMode::SingleLine:
            keep = cp >= 0x20;
            break;
        case InputMode::EmailAddress:
        case InputMode::Url:
            keep = cp > 0x20 && cp != 0x7F && cp != 0x3000;
            break;
        case InputMode::Numeric:
            keep = digit || (cp == '-' && empty && out.empty());
            break;
        case InputMode::PhoneNumber:
            keep = digit || cp == '+' || cp == '*' || cp == '#';
            break;
        case InputMode::Decimal:
            keep = digit || (cp == '-' && empty && out.empty()) || (cp == '.' && !hasDot);
            if (cp == '.' && keep) hasDot = true;
            break;
        }
        // Any and SingleLine accept everything from 0x20 up, so DEL has to be dropped here.
        if (cp == 0x7F) keep = false;
        if (keep) appendUtf8(out, cp);
    }
    return out;
}

bool TextField::insertText(const std::string& utf8) {
    // Filtering comes first so that rejected characters use up none of the room.
    std::string add = filter(mode_, text_, utf8);
    if (maxLength_ > 0) {
        size_t have = decodeUtf8(text_).size();
        // Returning here also keeps the unsigned subtraction below from wrapping. With a limit of
        // 5 and 3 present, 2 of 4 typed characters get in.
        if (have >= size_t(maxLength_)) return false;
        auto cps = decodeUtf8(add);
        if (cps.size() > size_t(maxLength_) - have) {
            add.clear();
            for (size_t i = 0; i < size_t(maxLength_) - have; ++i)
                appendUtf8(add, cps[i]);
        }
    }
    if (add.empty()) return false;
    text_ += add;
    refresh();
    notify(EventType::InsertText);
    return true;
}

bool TextField::deleteBackward() {
    if (text_.empty()) return false;
    // Back over continuation bytes to the start of the last character.
    size_t i = text_.size() - 1;
    // UTF-8 continuation bytes have the form 10xxxxxx. For "aé" (61 C3 A9) i moves from A9 to C3,
    // and the erase leaves "a".
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80)
        --i;
    text_.erase(i);
    refresh();
    notify(EventType::DeleteBackward);
    return true;
}

void TextField::attachWithIME() {
    if (attached_) return;
    TextInput::attach(std::static_pointer_cast<TextField>(shared_from_this()));
}

void TextField::detachWithIME() {
    if (attached_) TextInput::detach();
}

void TextField::setAttached(bool on) {
    if (on == attached_) return;
    attached_ = on;
    notify(on ? EventType::AttachWithIme : EventType::DetachWithIme);
}

void TextField::releaseUpEvent() {
    // Holds the field in case the base call drops the last other reference; the isRunning check
    // then skips a field that has stopped running by that time.
    auto keep = shared_from_this();
    Widget::releaseUpEvent();
    if (isRunning()) attachWithIME();
}

void TextField::exit() {
    detachWithIME();
    Widget::exit();
}

void TextField::draw(Renderer& r, const AffineTransform& world, uint8_t opacity, Color3B color) {
    Size s = getContentSize();
    if (background_.getSpriteFrame())
        background_.drawInto(r, world, Rect(0, 0, s.width, s.height), Color4B(color, opacity));
    Size ls = label_->getContentSize();
    // A text longer than the box shows its end, where typing goes on.
    float room = s.width - 2 * padding_;
    // With width 100, padding 5 and a label 120 wide, room is 90 and x = 5 - 30 = -25, so the
    // label's right edge lands at 95, the inner edge of the padding.
    float x = padding_ + (ls.width > room ? room - ls.width : 0);
    bool clip = ls.width > room || ls.height > s.height;
    if (clip) r.pushClip(world.applyRect(Rect(padding_, 0, std::max(0.f, room), s.height)));
    label_->setPosition(x, s.height / 2);
    label_->setColor(color);
    DrawContext ctx{&r, world, opacity, Color3B()};
    label_->visit(ctx);
    if (attached_) {
        // A caret after the text, blinking twice a second.
        double t = Director::getInstance()->getTotalTime();
        if (std::fmod(t, 1.0) < 0.5) {
            float caretX = text_.empty() ? padding_ : x + ls.width + 1;
            float h = std::min(s.height, fontSize_ * 1.1f);
            // For the same 120-wide text the caret would start at 96 and is held back to 93, so
            // its width of 2 ends at 95, inside the clip.
            r.drawSolidRect(
                Size(2, h),
                world * AffineTransform::translation(std::min(caretX, s.width - padding_ - 2),
                                                     (s.height - h) / 2),
                Color4B(textColor_.r, textColor_.g, textColor_.b, uint8_t(int(textColor_.a) * opacity / 255)),
                BlendMode::Alpha);
        }
    }
    if (clip) r.popClip();
}

} // namespace engine::widgets
