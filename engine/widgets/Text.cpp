// Text widget: the label is drawn at the widget's centre, so anchors and sizes behave as for images.
#include "engine/widgets/Text.h"

namespace engine::widgets {

// Wraps a label as a widget: each setter here changes the label first and then calls sync, which
// copies the label's measured size to the widget. Drawing positions and tints the label from the
// widget's current state and visits it with the world transform.
Text::Text() : label_(Label::createWithSystemFont("", "Helvetica", 20)) {
    sync();
}

TextPtr Text::create(const std::string& text, const std::string& font, float size) {
    // Works on the label directly so that one sync covers all three changes.
    auto t = std::make_shared<Text>();
    t->label_->setSystemFontName(font);
    t->label_->setSystemFontSize(size);
    t->label_->setString(text);
    t->sync();
    return t;
}

void Text::sync() {
    setContentSize(label_->getContentSize());
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    sync();
}

void Text::setFontName(const std::string& name) {
    label_->setSystemFontName(name);
    sync();
}

void Text::setFontSize(float size) {
    label_->setSystemFontSize(size);
    sync();
}

void Text::setTextAreaSize(Size s) {
    label_->setDimensions(s);
    sync();
}

void Text::enableOutline(Color4B color, float width) {
    label_->enableOutline(color, width);
    sync();
}

void Text::disableEffects() {
    label_->disableEffects();
    sync();
}

void Text::draw(Renderer& r, const AffineTransform& world, uint8_t opacity, Color3B color) {
    Size s = getContentSize();
    label_->setPosition(s.width / 2, s.height / 2);
    // The tint reaches the label through setColor; the context carries a default-constructed
    // colour.
    label_->setColor(color);
    DrawContext ctx{&r, world, opacity, Color3B()};
    label_->visit(ctx);
}

} // namespace engine::widgets
