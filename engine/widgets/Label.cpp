// System-font label: measured eagerly, rasterised lazily.
#include "engine/widgets/Label.h"

#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine::widgets {

// Shows a text by measuring it at once and rendering it only when the pixels are needed. Setters
// that can change the size go through relayout(), which measures anew and marks the texture stale;
// those that change only the look just mark it. updateTexture() renders a stale text, called from
// draw() or getRendered().
Label::Label() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

LabelPtr Label::createWithSystemFont(const std::string& text, const std::string& font, float size, Size dims,
                                     TextHAlign h, TextVAlign v) {
    auto l = std::make_shared<Label>();
    // The fields are written directly so that the text is measured once, not after each setting.
    l->style_.fontName = font;
    l->style_.fontSize = size;
    l->style_.dimensions = dims;
    l->style_.hAlign = h;
    l->style_.vAlign = v;
    l->text_ = text;
    l->relayout();
    return l;
}

void Label::relayout() {
    textureDirty_ = true;
    setContentSize(TextRenderer::getInstance().measure(text_, style_));
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setSystemFontName(const std::string& name) {
    if (name == style_.fontName) return;
    style_.fontName = name;
    relayout();
}

void Label::setSystemFontSize(float size) {
    // A size of zero or less is ignored and the old one stays.
    if (size == style_.fontSize || size <= 0) return;
    style_.fontSize = size;
    relayout();
}

void Label::setTextColor(Color4B c) {
    if (c == style_.color) return;
    style_.color = c;
    // Colour does not affect the measured size, so rendering again is enough.
    textureDirty_ = true;
}

void Label::setHorizontalAlignment(TextHAlign a) {
    if (a == style_.hAlign) return;
    style_.hAlign = a;
    textureDirty_ = true;
}

void Label::setVerticalAlignment(TextVAlign a) {
    if (a == style_.vAlign) return;
    style_.vAlign = a;
    textureDirty_ = true;
}

void Label::setDimensions(Size s) {
    // Clamped before the comparison, so a width of -5 on a label with width 0 counts as no change.
    s.width = std::max(0.f, s.width);
    s.height = std::max(0.f, s.height);
    if (s == style_.dimensions) return;
    style_.dimensions = s;
    relayout();
}

void Label::enableOutline(Color4B color, float width) {
    style_.outlineColor = color;
    style_.outlineWidth = std::max(0.f, width);
    relayout();
}

void Label::enableShadow(Color4B color, Vec2 offset, float opacity, float blur) {
    style_.shadow = true;
    style_.shadowColor = Color3B(color.r, color.g, color.b);
    style_.shadowOffset = offset;
    style_.shadowOpacity = opacity;
    style_.shadowBlur = blur;
    // No new measuring: the shadow does not count towards the content size.
    textureDirty_ = true;
}

void Label::disableEffects() {
    style_.shadow = false;
    style_.outlineWidth = 0;
    relayout();
}

// Lays the text out at every call; the count is not kept.
int Label::getLineCount() const {
    return int(TextRenderer::getInstance().layout(text_, style_).lines.size());
}

void Label::updateTexture() {
    if (!textureDirty_) return;
    textureDirty_ = false;
    rendered_ = TextRenderer::getInstance().render(text_, style_);
}

void Label::draw(Renderer& r, const AffineTransform& world, uint8_t opacity, Color3B color) {
    updateTexture();
    if (!rendered_.texture) return;
    Texture& t = *rendered_.texture;
    // The bitmap need not start at the label's origin, so it is shifted by the offset that came
    // with it.
    AffineTransform m =
        world * AffineTransform::translation(rendered_.textureOffset.x, rendered_.textureOffset.y);
    r.drawTexture(t, Rect(0, 0, float(t.getPixelsWide()), float(t.getPixelsHigh())), false,
                  t.getContentSize(), m, Color4B(color, opacity), BlendMode::Alpha);
}

} // namespace engine::widgets
