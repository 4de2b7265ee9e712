// Line breaking of marked-up runs: a cheap width estimate first (half the font size per display
// unit), then the rendered size, shortened by whole steps instead of one character at a time.
#include "src/framework/mComponent/LabelElement.h"

#include "engine/core/Director.h"
#include "engine/widgets/ImageView.h"
#include "engine/widgets/Text.h"
#include "src/framework/debug/debug.h"
#include "src/framework/mstring.h"
#include "src/framework/nodes/DynamicImage.h"
#include "src/framework/xml/XMLDecode.h"

#include <algorithm>
#include <climits>
#include <cmath>

using namespace engine;

namespace {

// Turns marked-up text into lines of text and picture nodes that break at a set width. layout
// decodes the text into a stack of records and walks it, placing each record on the open line held
// in the LayoutPass. A run that is too wide is split, and its rest goes back into the stack as the
// next record. Finished lines collect in horizontals_, which stackLines positions before
// applyAnchor shifts the container holding them. The record helpers give nothing for a missing
// field or one of the wrong type, so callers can fall back to defaults.
std::optional<std::string> recordText(const Value& r) {
    auto it = r.find("text");
    if (it == r.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::optional<double> recordNumber(const Value& r, const char* key) {
    auto it = r.find(key);
    if (it == r.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

std::optional<std::string> recordString(const Value& r, const char* key) {
    auto it = r.find(key);
    if (it == r.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::optional<Color3B> recordColor(const Value& r) {
    auto it = r.find("color");
    if (it == r.end() || !it->is_array() || it->size() != 3) return std::nullopt;
    return Color3B{(*it)[0].get<uint8_t>(), (*it)[1].get<uint8_t>(), (*it)[2].get<uint8_t>()};
}

// A number of a record as a whole number, saturating at int's range: a wild attribute value must
// not make the conversion undefined.
int wholeNumber(double v) {
    // The negated comparison is also true for NaN, which is then sorted out and becomes 0.
    if (!(v > double(INT_MIN))) return std::isnan(v) ? 0 : INT_MIN;
    if (v >= double(INT_MAX)) return INT_MAX;
    return int(v);
}

// A cut at display position k that never hands back more than the text.
std::pair<std::string, std::string> cutAt(const std::string& s, int k) {
    if (k >= mlen(s)) return {s, ""};
    return splitDisplayString(s, k);
}

// On an empty line at least one character must go, or a line narrower than one character would
// never take any of the text.
void takeAtLeastOne(std::string& head, std::string& tail) {
    if (!head.empty() || tail.empty()) return;
    // Whole UTF-8 characters are moved, never single bytes; the cap at the tail's size covers a
    // character cut off at the end of the text.
    size_t n = std::min(tail.size(), size_t(utf8CharBytes(static_cast<unsigned char>(tail[0]))));
    head = tail.substr(0, n);
    tail = tail.substr(n);
}

} // namespace

LabelElement::LabelElement() = default;

LabelElementPtr LabelElement::create(std::optional<std::string> text, float fontSize,
                                     const std::string& fontName, Color3B fontColor,
                                     std::optional<StyleSet> style) {
    // The label has to be owned by a shared_ptr: linkReporter uses weak_from_this, which gives an
    // empty pointer otherwise, and links would then report nothing.
    auto l = std::make_shared<LabelElement>();
    l->_fontSize = fontSize;
    l->_fontName = fontName;
    l->_fontColor = fontColor;
    l->_style = std::move(style);
    l->setString(text);
    return l;
}

void LabelElement::setString(const std::optional<std::string>& text) {
    if (!text || text == _text) return;
    _text = text;
    markDirty();
}

void LabelElement::setFontSize(float size) {
    if (size == _fontSize) return;
    _fontSize = size;
    markDirty();
}

void LabelElement::setFontName(const std::string& name) {
    if (name == _fontName) return;
    _fontName = name;
    markDirty();
}

void LabelElement::setHorType(int hortype) {
    if (hortype == _hortype) return;
    _hortype = hortype;
    markDirty();
}

void LabelElement::setFontColor(Color3B color) {
    if (color.r == _fontColor.r && color.g == _fontColor.g && color.b == _fontColor.b) return;
    _fontColor = color;
    markDirty();
}

void LabelElement::setLeading(std::optional<float> leading) {
    if (!leading || *leading == _leading) return;
    _leading = *leading;
    markDirty();
}

void LabelElement::setDimentWidth(std::optional<float> width) {
    // The default is filled in before the comparison, so leaving the width out twice in a row
    // marks the label dirty once at most.
    float w = width.value_or(1800);
    if (w == _dimentWidth) return;
    _dimentWidth = w;
    markDirty();
}

StyleRecord LabelElement::getStyleByKey(const std::string& key) const {
    if (_style) {
        auto it = _style->find(key);
        if (it != _style->end()) return it->second;
    }
    ASSERT("class:<LabelElement> can not find style by key:" + key, DEBUG_NOR);
    // An empty record makes runStyle keep the label's own font, size and colour.
    return {};
}

void LabelElement::setAnchorPoint(Vec2 point) {
    _anchorPoint = point;
    // A new anchor only moves the container, so no layout is needed. Before the first layout there
    // is no container, and layout applies the stored point itself.
    applyAnchor();
}

void LabelElement::addLinkEventListener(LinkListener listener) {
    if (listener) _mlistener = std::move(listener);
}

void LabelElement::linkHandler(const std::string& e, int phase) {
    if (_mlistener) _mlistener(e, phase);
}

LabelElement::RunStyle LabelElement::runStyle(const Value& r) const {
    RunStyle st{_fontName, _fontSize, _fontColor};
    // A class takes precedence over the record's own name, size and color, which are not read when
    // it is present, even if the class is not found.
    if (auto cls = recordString(r, "class")) {
        StyleRecord css = getStyleByKey(*cls);
        st.font = css.name.value_or(st.font);
        st.size = css.size.value_or(st.size);
        st.color = css.color.value_or(st.color);
    } else {
        st.font = recordString(r, "name").value_or(st.font);
        // A size of zero or less is ignored, and the label's size stays.
        if (auto s = recordNumber(r, "size"); s && *s > 0) st.size = float(*s);
        st.color = recordColor(r).value_or(st.color);
    }
    return st;
}

NodePtr LabelElement::makeTextItem(const RunStyle& style, const std::string& text) const {
    auto item = widgets::Text::create(text, style.font, std::max(style.size, 1.0f));
    item->setTextColor(Color4B(style.color));
    item->setAnchorPoint(Vec2(0, 0));
    return item;
}

// The state of one layout: the records, which grow as runs are split, and the line still being
// filled.
struct LabelElement::LayoutPass {
    Stack<Value> recs;
    LinePtr line;
};

void LabelElement::layout() {
    ++layoutCount_;
    clearLines();
    if (!_text) return;
    LayoutPass pass{XMLDecode::decodexml(*_text), newLine()};
    // count() has to be read on each turn, because placeText may insert the rest of a run right
    // after i.
    for (size_t i = 1; i <= pass.recs.count(); ++i)
        placeRecord(pass, i);
    // The last line is still open here. Adding it even when empty means that horizontals_ has at
    // least one line when stackLines calls front().
    horizontals_.push_back(pass.line);
    stackLines();
    applyAnchor();
}

void LabelElement::clearLines() {
    if (!_container) {
        _container = widgets::Layout::create();
        addChild(_container);
    } else {
        _container->removeAllChildren();
    }
    horizontals_.clear();
}

LabelElement::LinePtr LabelElement::newLine() const {
    auto l = std::make_shared<Line>();
    // Each line starts with the label's alignment, so an align from a record does not carry over
    // to later lines by itself.
    l->currentHortype = _hortype;
    return l;
}

void LabelElement::closeLine(LayoutPass& pass) {
    horizontals_.push_back(pass.line);
    pass.line = newLine();
}

void LabelElement::placeRecord(LayoutPass& pass, size_t i) {
    // r is a copy, so it stays intact while placeText changes the stored record and inserts
    // another behind it.
    Value r = *pass.recs.getStackIndex(i);
    // The line feed comes before the alignment, so align applies to the new line. Both come before
    // the test for empty text, so an empty record can still break or align a line.
    if (r.value("linefeed", false)) closeLine(pass);
    if (auto a = recordNumber(r, "align")) pass.line->currentHortype = wholeNumber(*a);
    std::optional<std::string> text = recordText(r);
    if (text && text->empty()) return;
    std::optional<std::string> e = recordString(r, "e");
    if (auto src = recordString(r, "src"))
        placePicture(pass, r, *src, e);
    else if (text) // a self-closing tag other than a picture shows nothing
        placeText(pass, i, r, *text, e);
}

void LabelElement::placePicture(LayoutPass& pass, const Value& r, const std::string& src,
                                const std::optional<std::string>& e) {
    int kind = wholeNumber(recordNumber(r, "imgtype").value_or(1));
    widgets::ImageViewPtr img;
    if (kind == 0)
        img = DynamicImage::create(src);
    else
        img = widgets::ImageView::create(src, widgets::TextureResType::Plist);
    img->setAnchorPoint(Vec2(0, 0));
    Size s = img->getContentSize();
    if (s.width + pass.line->currentWidth > _dimentWidth) closeLine(pass);
    Line& L = *pass.line;
    float h0 = std::max(_fontSize, L.currentHeight);
    if (s.height < h0) {
        img->setPosition(L.currentWidth, (h0 - s.height) / 2);
        L.currentHeight = h0;
    } else {
        img->setPosition(L.currentWidth, 0);
        L.currentHeight = std::max(L.currentHeight, s.height);
    }
    L.currentWidth += s.width;
    if (e) {
        img->setTouchEnabled(true);
        img->addTouchEventListener(linkReporter(*e));
    }
    L.addChild(img);
}

void LabelElement::placeText(LayoutPass& pass, size_t i, const Value& r, const std::string& text,
                             const std::optional<std::string>& e) {
    const RunStyle style = runStyle(r);
    RunPiece piece = fitRun(style, text, pass.line->currentWidth);
    // This is needed only on a line without children. Elsewhere an empty head is fine, as the
    // whole run can move on to a fresh line.
    if (piece.head.empty() && pass.line->getChildrenCount() == 0) {
        takeAtLeastOne(piece.head, piece.tail);
        // The item was made for the empty head, so it must be made and measured again.
        measureHead(piece, style);
    }
    if (piece.head != text) {
        pass.recs.getStackIndex(i)->operator[]("text") = piece.head;
        // The rest is taken next, without the line feed of its head.
        if (!piece.tail.empty()) {
            Value rest = r;
            // The copy keeps align, so a line started for the rest takes the run's alignment
            // again. A line feed left in would break the line even where the rest could follow on
            // it.
            rest.erase("linefeed");
            rest["text"] = piece.tail;
            pass.recs.insert(i + 1, std::move(rest));
        }
    }
    if (!piece.head.empty()) placeItem(*pass.line, piece.item, piece.size, e);
    if (piece.closeAfter) closeLine(pass);
}

float LabelElement::estimateFontSize(const RunStyle& style) const {
    float f = style.size;
    // Written as a negation so that NaN is replaced as well.
    if (!(f > 0)) f = _fontSize > 0 ? _fontSize : 1;
    // Text is drawn at 1 point at least, so the estimate works with that too (a tinier size would
    // make the step counts overflow).
    return std::max(f, 1.0f);
}

LabelElement::RunPiece LabelElement::fitRun(const RunStyle& style, const std::string& text,
                                            float lineWidth) const {
    const float W = _dimentWidth;
    const float f = estimateFontSize(style);
    RunPiece piece;
    piece.head = text;
    // The estimate counts half the font size per display unit: 20 units at size 24 count as 240.
    if (mlen(text) * f / 2 <= W - lineWidth) {
        // The estimate fits: the whole run is drawn, and shortened only when the drawing is wider.
        measureHead(piece, style);
        auto over = [&] { return lineWidth + piece.size.width - W; };
        if (over() > 0) {
            shortenHead(piece, style, text, f, over);
            piece.closeAfter = true;
        }
        return piece;
    }
    // Cut where the estimate fills the line; a head drawn narrower than that by more than one unit
    // leaves room for the rest to follow on the same line.
    std::tie(piece.head, piece.tail) = cutAt(text, wholeNumber(std::floor((W - lineWidth) * 2 / f)));
    measureHead(piece, style);
    float room = W - lineWidth - piece.size.width;
    piece.closeAfter = true;
    if (room < 0) {
        const std::string first = piece.head, after = piece.tail;
        // shortenHead writes the tail only when it cuts. Without this clearing, a pass with no cut
        // would leave the old tail in place and after would be added to it twice. What is cut off
        // the head comes before after, which keeps the text in order.
        piece.tail.clear();
        shortenHead(piece, style, first, f, [&] { return -(W - lineWidth - piece.size.width); });
        piece.tail += after;
    } else if (room > f) {
        // The line stays open, and the rest comes back as the next record to be fitted into the
        // space that is left.
        piece.closeAfter = false;
    }
    return piece;
}

void LabelElement::shortenHead(RunPiece& piece, const RunStyle& style, const std::string& source, float unit,
                               const std::function<float()>& excess) const {
    int k = mlen(source);
    while (excess() > 0 && k > 0) {
        // At least two units go on each turn, so the loop ends. An excess of 30 at unit 24 gives
        // ceil(1.25) * 2 = 4 units. excess must read piece.size afresh, as measureHead updates it.
        k -= wholeNumber(std::ceil(excess() / unit) * 2);
        // Cutting the full source each time, not the last head, keeps head and tail together equal
        // to the source.
        std::tie(piece.head, piece.tail) = cutAt(source, k);
        measureHead(piece, style);
    }
}

void LabelElement::measureHead(RunPiece& piece, const RunStyle& style) const {
    // Measuring builds the real text node, and the last one measured is the one placeText puts on
    // the line.
    piece.item = makeTextItem(style, piece.head);
    piece.size = piece.item->getContentSize();
}

void LabelElement::placeItem(Line& line, const NodePtr& item, Size s, const std::optional<std::string>& e) {
    line.currentHeight = std::max(line.currentHeight, s.height);
    item->setPosition(line.currentWidth, 0);
    line.addChild(item);
    if (e) {
        auto area = widgets::Layout::create();
        area->setContentSize(s);
        area->setPosition(line.currentWidth, 0);
        area->setTouchEnabled(true);
        area->addTouchEventListener(linkReporter(*e));
        line.addChild(area);
    }
    line.currentWidth += s.width;
}

widgets::Widget::TouchCallback LabelElement::linkReporter(const std::string& e) {
    std::weak_ptr<Node> weak = weak_from_this();
    return [weak, e](widgets::Widget*, widgets::TouchEventType type) {
        if (auto self = std::static_pointer_cast<LabelElement>(weak.lock())) self->linkHandler(e, int(type));
    };
}

void LabelElement::stackLines() {
    const float W = _dimentWidth;
    // Bottom up: the last line sits at y = 0.
    float y = 0;
    for (auto it = horizontals_.rbegin(); it != horizontals_.rend(); ++it) {
        Line& line = **it;
        float x = 0;
        // Only narrower lines are shifted: with W = 300 and a line of 180, right gives x = 120 and
        // centre 60. A line wider than W stays at 0 and does not start left of the block.
        if (line.currentWidth < W && W != NO_WIDTH) {
            if (line.currentHortype == ALIGN_RIGHT)
                x = W - line.currentWidth;
            else if (line.currentHortype == ALIGN_CENTER)
                x = (W - line.currentWidth) / 2;
        }
        line.setContentSize(Size(line.currentWidth, line.currentHeight));
        line.setPosition(x, y);
        _container->addChild(*it);
        y += line.currentHeight + _leading;
    }
    Size block(W != NO_WIDTH ? W : horizontals_.front()->currentWidth, y);
    _container->setContentSize(block);
    setContentSize(block);
}

void LabelElement::applyAnchor() {
    if (!_container) return;
    // Anchors other than 0.5 and 1 count as 0. A block of 300 by 60 with anchor (0.5, 1) is placed
    // at (-150, -60), which puts its top centre on the label's origin.
    auto frac = [](float a) { return a == 0.5f || a == 1.0f ? a : 0.0f; };
    Size s = _container->getContentSize();
    _container->setPosition(-s.width * frac(_anchorPoint.x), -s.height * frac(_anchorPoint.y));
}
