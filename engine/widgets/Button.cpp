// Button: picks the image of its state, and eases its look's zoom in and out over 0.05 s.
#include "engine/widgets/Button.h"

#include <algorithm>

namespace engine::widgets {

namespace {
// Draws a push button from three sprites, using the normal one where the pressed or disabled look
// has no image. Loading fills the sprites, and the normal image can also set the content size;
// draw() then asks shown() for the sprite that fits lookState(). A press change starts a timer
// that moves zoom_ to its target, and draw() applies that zoom to image and title alike. The title
// label is not made until a setter or getTitleRenderer() needs it.
constexpr float ZOOM_TIME = 0.05f;
const char* const ZOOM_TIMER = "ui.button.zoom";
} // namespace

Button::Button() {
    normal_.setScale9Enabled(false);
    pressed_.setScale9Enabled(false);
    disabled_.setScale9Enabled(false);
    setTouchEnabled(true);
}

ButtonPtr Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                         TextureResType type) {
    auto b = std::make_shared<Button>();
    b->loadTextures(normal, pressed, disabled, type);
    return b;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

bool Button::loadInto(Scale9Sprite& s, const std::string& name, TextureResType type) {
    if (name.empty()) {
        s.setSpriteFrame(nullptr);
        return true;
    }
    return s.loadImage(name, type);
}

bool Button::loadTextureNormal(const std::string& name, TextureResType type) {
    bool ok = loadInto(normal_, name, type);
    Size s = getContentSize();
    // With nine-slicing on, a size already set survives: a 200x60 button that loads a 40x40 image
    // stays 200x60, while a plain one becomes 40x40. An empty name leaves no frame, so the size
    // stays as it was.
    if (normal_.getSpriteFrame() && !(scale9_ && s.width > 0 && s.height > 0))
        setContentSize(normal_.getOriginalSize());
    return ok;
}

bool Button::loadTexturePressed(const std::string& name, TextureResType type) {
    return loadInto(pressed_, name, type);
}

bool Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    return loadInto(disabled_, name, type);
}

// The content size is not touched here; scale9_ affects it at the next loadTextureNormal().
void Button::setScale9Enabled(bool on) {
    scale9_ = on;
    normal_.setScale9Enabled(on);
    pressed_.setScale9Enabled(on);
    disabled_.setScale9Enabled(on);
}

void Button::setCapInsets(const Rect& r) {
    normal_.setCapInsets(r);
    pressed_.setCapInsets(r);
    disabled_.setCapInsets(r);
}

const Scale9Sprite& Button::shown() const {
    switch (lookState()) {
    case 1:
        return pressed_.getSpriteFrame() ? pressed_ : normal_;
    case 2:
        return disabled_.getSpriteFrame() ? disabled_ : normal_;
    default:
        return normal_;
    }
}

std::string Button::getInspectFrame() const {
    return shown().getResourceName();
}

Label* Button::getTitleRenderer() {
    if (!title_) {
        title_ = Label::createWithSystemFont("", "Helvetica", 20);
        title_->setTextColor(Color4B(titleColor_));
    }
    return title_.get();
}

void Button::setTitleText(const std::string& text) {
    getTitleRenderer()->setString(text);
}

void Button::setTitleColor(Color3B c) {
    titleColor_ = c;
    getTitleRenderer()->setTextColor(Color4B(c));
}

Color3B Button::getTitleColor() const {
    return titleColor_;
}

void Button::setTitleFontSize(float size) {
    getTitleRenderer()->setSystemFontSize(size);
}

float Button::getTitleFontSize() const {
    // Asking does not create the label, so this 20 must match the size getTitleRenderer() starts
    // with.
    return title_ ? title_->getSystemFontSize() : 20;
}

void Button::setTitleFontName(const std::string& name) {
    getTitleRenderer()->setSystemFontName(name);
}

std::string Button::getTitleFontName() const {
    return title_ ? title_->getSystemFontName() : "Helvetica";
}

void Button::onPressStateChanged() {
    float target = (zoomOn_ && isHighlighted() && isBright()) ? 1 + zoomScale_ : 1;
    if (target == zoom_) {
        unschedule(ZOOM_TIMER);
        return;
    }
    if (!isRunning()) {
        zoom_ = target;
        return;
    }
    // Easing starts at the current zoom, so a release halfway does not jump: from 1.05 it returns
    // to 1 over the full 0.05 s.
    float from = zoom_;
    // Shared, so that copies of the callback add to one running time.
    auto elapsed = std::make_shared<float>(0.f);
    schedule(
        [this, from, target, elapsed](float dt) {
            *elapsed += dt;
            // With a zoom scale of 0.1, a press reaches t = 0.5 and zoom 1.05 after 0.025 s. The
            // clamp keeps a long frame from overshooting.
            float t = std::min(1.f, *elapsed / ZOOM_TIME);
            zoom_ = from + (target - from) * t;
            if (t >= 1) unschedule(ZOOM_TIMER);
        },
        0, ZOOM_TIMER);
}

void Button::draw(Renderer& r, const AffineTransform& world, uint8_t opacity, Color3B color) {
    Size s = getContentSize();
    AffineTransform m = world;
    if (zoom_ != 1) {
        // Scales about the centre: at zoom 1.1 a 100x40 button keeps (50, 20) in place and its
        // corner (0, 0) moves to (-5, -2).
        m = world * AffineTransform::translation(s.width / 2, s.height / 2) *
            AffineTransform::scaling(zoom_, zoom_) *
            AffineTransform::translation(-s.width / 2, -s.height / 2);
    }
    shown().drawInto(r, m, Rect(0, 0, s.width, s.height), Color4B(color, opacity));
    if (title_ && !title_->getString().empty()) {
        title_->setPosition(s.width / 2, s.height / 2);
        DrawContext ctx{&r, m, opacity, color};
        title_->visit(ctx);
    }
}

} // namespace engine::widgets
