// A scrolling area of a fixed size holding one rich-text label: lines break at the area's width, a
// short text is aligned vertically, a tall one scrolls and opens at its top.
#pragma once

#include "engine/widgets/ScrollView.h"
#include "src/framework/mComponent/LabelElement.h"

#include <optional>
#include <string>

class LabelArea;
using LabelAreaPtr = std::shared_ptr<LabelArea>;

/// A vertical, touch-enabled scroll view around a LabelElement (made at the first layout). Changes
/// are coalesced into one layout in the next frame, as for the label.
class LabelArea : public engine::widgets::ScrollView, public LazyLayout {
  public:
    LabelArea();
    /// An area of the given size (200 x 200 by default) with the given text and defaults.
    static LabelAreaPtr create(std::optional<std::string> text = std::nullopt,
                               engine::Size size = engine::Size(200, 200), float fontSize = 24,
                               const std::string& fontName = DEFAULT_FONT,
                               engine::Color3B fontColor = DEFAULT_COLOR,
                               std::optional<StyleSet> style = std::nullopt);
    std::string getDescription() const override { return "LabelArea"; }

    /// Stores a new text and marks dirty; a missing or unchanged text is ignored.
    void setString(const std::optional<std::string>& text);
    void setHtmlText(const std::optional<std::string>& text) { setString(text); }
    void setText(const std::optional<std::string>& text) { setString(text); }
    /// Each stores the value and marks dirty when it differs; every layout passes them on to the label.
    void setFontSize(float size);
    void setFontName(const std::string& name);
    void setFontColor(engine::Color3B color);
    void setLeading(std::optional<float> leading);
    void setVerType(int vertype);
    void setHorType(int hortype);
    void setStyle(std::optional<StyleSet> style) { _style = std::move(style); }
    void addLinkEventListener(LabelElement::LinkListener listener);
    /// Places the label again for its current height: scrolling from an equal height on, and
    /// otherwise only its y changes.
    void autoHeight();
    /// The inner label (null before the first layout).
    LabelElement* label() const { return _label.get(); }

    float _fontSize = 24;
    std::string _fontName = DEFAULT_FONT;
    engine::Color3B _fontColor = DEFAULT_COLOR;
    std::optional<StyleSet> _style;
    int _vertype = ALIGN_CENTER;
    int _hortype = ALIGN_LEFT;
    float _leading = 0;
    std::optional<std::string> _text;

  protected:
    void layout() override;
    void markDirty() { LazyLayout::markDirty(*this); }
    void place(bool fromAutoHeight);

    LabelElement::LinkListener _listener;
    LabelElementPtr _label;
};
