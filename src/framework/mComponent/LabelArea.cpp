// The area lays its label out at its own width and decides between aligning and scrolling.
#include "src/framework/mComponent/LabelArea.h"

using namespace engine;

// Wraps one rich-text label in a vertical scroll view. A changed text, font, colour, leading or
// alignment is stored and marks the area dirty; layout then hands the stored values to the label,
// creating it if needed, and calls place. That method either scrolls a label that is too tall or
// aligns a shorter one, and autoHeight runs it again without a new layout.
LabelArea::LabelArea() {
    setDirection(Direction::Vertical);
    setTouchEnabled(true);
    setContentSize(Size(200, 200));
}

LabelAreaPtr LabelArea::create(std::optional<std::string> text, Size size, float fontSize,
                               const std::string& fontName, Color3B fontColor,
                               std::optional<StyleSet> style) {
    auto a = std::make_shared<LabelArea>();
    a->setContentSize(size);
    a->_fontSize = fontSize;
    a->_fontName = fontName;
    a->_fontColor = fontColor;
    a->_style = std::move(style);
    a->setString(text);
    return a;
}

void LabelArea::setString(const std::optional<std::string>& text) {
    // A missing text leaves the old one standing; an empty string is a text and replaces it.
    if (!text || text == _text) return;
    _text = text;
    markDirty();
}

void LabelArea::setFontSize(float size) {
    if (size == _fontSize) return;
    _fontSize = size;
    markDirty();
}

void LabelArea::setFontName(const std::string& name) {
    if (name == _fontName) return;
    _fontName = name;
    markDirty();
}

void LabelArea::setFontColor(Color3B color) {
    if (color == _fontColor) return;
    _fontColor = color;
    markDirty();
}

void LabelArea::setLeading(std::optional<float> leading) {
    if (!leading || *leading == _leading) return;
    _leading = *leading;
    markDirty();
}

void LabelArea::setVerType(int vertype) {
    if (vertype == _vertype) return;
    _vertype = vertype;
    markDirty();
}

void LabelArea::setHorType(int hortype) {
    if (hortype == _hortype) return;
    _hortype = hortype;
    markDirty();
}

void LabelArea::addLinkEventListener(LabelElement::LinkListener listener) {
    // An empty listener is ignored, so a listener once set can be replaced but not removed here.
    if (listener) _listener = std::move(listener);
}

void LabelArea::layout() {
    if (!_text) return;
    if (!_label) {
        _label = LabelElement::create(std::nullopt, _fontSize, _fontName, _fontColor, _style);
        _label->setAnchorPoint(ANCHOR_BOTTOM_LEFT);
        addChild(_label);
    }
    // Settings changed after the first layout reach the label too.
    _label->setFontSize(_fontSize);
    _label->setFontName(_fontName);
    _label->setFontColor(_fontColor);
    _label->setStyle(_style);
    _label->setDimentWidth(getContentSize().width);
    _label->setLeading(_leading);
    _label->addLinkEventListener(_listener);
    _label->setHorType(_hortype);
    _label->setString(_text);
    // place reads the label's height next, so the label has to be laid out now and not in the next
    // frame.
    _label->updataViewRightNow();
    place(false);
}

void LabelArea::place(bool fromAutoHeight) {
    if (!_label) return;
    const float H = getContentSize().height;
    const float h = _label->getContentSize().height;
    if (fromAutoHeight ? h >= H : h > H) {
        setBounceEnabled(true);
        setInnerContainerSize(_label->getContentSize());
        // With H = 200 and h = 500 the inner container starts at y = -300, which brings its top
        // level with the area's top.
        setInnerContainerPosition(Vec2(0, H - h));
        _label->setPosition(0, 0);
        return;
    }
    setBounceEnabled(false);
    // y grows upwards: with H = 200 and h = 80, centring gives 60, top gives 120 and any other
    // type gives 0.
    float y = _vertype == ALIGN_CENTER ? (H - h) / 2 : _vertype == ALIGN_TOP ? H - h : 0;
    if (fromAutoHeight) {
        _label->setPositionY(y);
        return;
    }
    setInnerContainerSize(getContentSize());
    setInnerContainerPosition(Vec2(0, 0));
    _label->setPosition(0, y);
}

void LabelArea::autoHeight() {
    place(true);
}
