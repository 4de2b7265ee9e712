// A block of marked-up text laid out in lines: styled runs, inline pictures, links, line breaks and
// paragraphs, automatic breaking of mixed Latin and CJK text within a width, alignment, leading and
// an anchor. Changes are coalesced into one layout in the next frame.
#pragma once

#include "engine/widgets/Layout.h"
#include "src/framework/GlobalEnum.h"
#include "src/framework/Value.h"
#include "src/framework/mComponent/LazyLayout.h"
#include "src/framework/mComponent/StyleRecord.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class LabelElement;
using LabelElementPtr = std::shared_ptr<LabelElement>;

/// A rich-text label. Its node anchor stays at the bottom-left; the chosen anchor point of the text
/// block is placed at the node's position by offsetting the inner container.
class LabelElement : public engine::widgets::Layout, public LazyLayout {
  public:
    /// Receives the `e` text of a link and the touch phase (began 0, moved 1, ended 2, canceled 3).
    using LinkListener = std::function<void(const std::string& e, int phase)>;
    /// The line width that stands for "no width set".
    static constexpr float NO_WIDTH = 1189;

    /// One line of a layout: a layout holding the line's items, with its running measures.
    class Line : public engine::widgets::Layout {
      public:
        float currentWidth = 0;
        float currentHeight = 0;
        int currentHortype = ALIGN_LEFT;
    };
    using LinePtr = std::shared_ptr<Line>;

    LabelElement();
    /// A label with the given text and defaults (font size 24, DEFAULT_FONT, DEFAULT_COLOR, no style).
    static LabelElementPtr create(std::optional<std::string> text = std::nullopt, float fontSize = 24,
                                  const std::string& fontName = DEFAULT_FONT,
                                  engine::Color3B fontColor = DEFAULT_COLOR,
                                  std::optional<StyleSet> style = std::nullopt);
    std::string getDescription() const override { return "LabelElement"; }

    /// Stores a new text and marks dirty; a missing or unchanged text is ignored.
    void setString(const std::optional<std::string>& text);
    /// The same as setString.
    void setHtmlText(const std::optional<std::string>& text) { setString(text); }
    void setText(const std::optional<std::string>& text) { setString(text); }
    /// Each stores the value and marks dirty when it differs.
    void setFontSize(float size);
    void setFontName(const std::string& name);
    void setHorType(int hortype);
    void setFontColor(engine::Color3B color);
    /// Extra space after each line, in points; missing or unchanged: ignored.
    void setLeading(std::optional<float> leading);
    /// The line width; none gives 1800. Marks dirty when it differs.
    void setDimentWidth(std::optional<float> width);
    /// The style set; used from the next layout on (does not mark dirty).
    void setStyle(std::optional<StyleSet> style) { _style = std::move(style); }
    /// The style record of a class; an empty record (and a log line) when there is none.
    StyleRecord getStyleByKey(const std::string& key) const;
    /// Which point of the text block the position marks; re-places the block at once.
    void setAnchorPoint(engine::Vec2 point) override;
    /// Receives the touches of links; a missing listener is ignored.
    void addLinkEventListener(LinkListener listener);
    /// Layouts run since the label was made (for tests of the coalescing).
    int layoutCount() const { return layoutCount_; }
    /// The lines of the last layout, top line first.
    const std::vector<LinePtr>& lines() const { return horizontals_; }
    /// The container holding the lines (null before the first layout).
    engine::widgets::Layout* container() const { return _container.get(); }
    /// The size of the text block after the last layout.
    engine::Size getSize() const { return getContentSize(); }

    std::optional<std::string> _text;
    float _fontSize = 24;
    std::string _fontName = DEFAULT_FONT;
    engine::Color3B _fontColor = DEFAULT_COLOR;
    std::optional<StyleSet> _style;
    float _dimentWidth = NO_WIDTH;
    int _hortype = ALIGN_LEFT;
    engine::Vec2 _anchorPoint = ANCHOR_CENTER;
    float _leading = 0;

  protected:
    /// Rebuilds every line and item from the text.
    void layout() override;
    void markDirty() { LazyLayout::markDirty(*this); }

    LinkListener _mlistener;
    engine::widgets::LayoutPtr _container;
    std::vector<LinePtr> horizontals_;

  private:
    /// The records still to place and the line being filled, during one layout.
    struct LayoutPass;
    /// Font, size and colour of a text run: its style class, else its own attributes, else the label's.
    struct RunStyle {
        std::string font;
        float size;
        engine::Color3B color;
    };
    /// The part of a text run that goes on the current line, drawn and measured, and the rest.
    struct RunPiece {
        std::string head;
        std::string tail;
        engine::NodePtr item;
        engine::Size size;
        bool closeAfter = false;
    };

    /// Places the container's block so that the text anchor point sits at the node's position.
    void applyAnchor();
    /// Passes a link touch on to the link listener.
    void linkHandler(const std::string& e, int phase);
    /// The style a text run is drawn with.
    RunStyle runStyle(const Value& r) const;
    /// A text item of a run, anchored at its bottom-left.
    engine::NodePtr makeTextItem(const RunStyle& style, const std::string& text) const;

    /// Empties the container (making it at the first layout) and forgets the lines.
    void clearLines();
    /// A new empty line with the label's alignment.
    LinePtr newLine() const;
    /// Keeps the line being filled and starts the next.
    void closeLine(LayoutPass& pass);
    /// Places record `i` of the pass: its line feed and alignment, then its picture or its text.
    void placeRecord(LayoutPass& pass, size_t i);
    /// Puts a picture at the line's end, on a new line when it does not fit, centred on the font size.
    void placePicture(LayoutPass& pass, const Value& r, const std::string& src,
                      const std::optional<std::string>& e);
    /// Puts what fits of a text record on the line; the rest becomes the next record.
    void placeText(LayoutPass& pass, size_t i, const Value& r, const std::string& text,
                   const std::optional<std::string>& e);
    /// The font size a run's width is estimated with (half of it per display unit), 1 point at least.
    float estimateFontSize(const RunStyle& style) const;
    /// Cuts a text run where it stops fitting in what is left of a line already `lineWidth` wide.
    RunPiece fitRun(const RunStyle& style, const std::string& text, float lineWidth) const;
    /// Cuts the piece's head shorter from `source` while `excess` is above 0: each step drops two
    /// display units for every `unit` points of excess.
    void shortenHead(RunPiece& piece, const RunStyle& style, const std::string& source, float unit,
                     const std::function<float()>& excess) const;
    /// Draws the piece's head and takes its size.
    void measureHead(RunPiece& piece, const RunStyle& style) const;
    /// Puts an item at the line's end; a linked item gets a touch area of its size over it.
    void placeItem(Line& line, const engine::NodePtr& item, engine::Size s,
                   const std::optional<std::string>& e);
    /// A touch listener that reports the link `e` while the label lives.
    engine::widgets::Widget::TouchCallback linkReporter(const std::string& e);
    /// Stacks the lines bottom up, each aligned within the width, and sizes the block to them.
    void stackLines();

    int layoutCount_ = 0;
};
