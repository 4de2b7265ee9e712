// One tag met by the markup parser: its kind, its attributes, and whether it closes itself or could
// not be read.
#pragma once

#include "src/framework/Value.h"

#include <string>

/// A tag of the markup. Every element gets the next id of a counter that runs for the whole program.
class XMLElement {
  public:
    /// Type numbers of the tags; a closing tag has the negative of its opening tag's.
    static constexpr int TYPE_SPAN = 1;
    static constexpr int TYPE_EVENT = 3; ///< `event` and `img` share it, so "/event" closes an `img`
    static constexpr int TYPE_P = 4;

    /// A fresh element with the next id in its attribute record.
    XMLElement();

    /// Sets the type from a tag name ("span", "/p"...); an unknown name makes this an error element.
    void setXMLType__(const std::string& name);
    /// Reads one attribute item ("name=value" or "/"); an item it cannot read makes this an error element.
    /// Returns false when the rest of the tag should not be read.
    bool setKeyValue__(const std::string& item);
    /// True when this element's type and the closing element's type sum to 0.
    bool checkMatching__(const XMLElement& closing) const { return type_ + closing.type_ == 0; }
    /// Copies every attribute of this (open) element that `child` does not set itself into the child,
    /// a pending line feed included, after which this element no longer holds the line feed.
    void reflection__(XMLElement& child);

    /// The attribute record: `id_`, the attributes, and `linefeed` for a paragraph not yet handed on.
    Value content_ = Value::object();
    /// The type number; negative for a closing tag; 0 until set.
    int type_ = 0;
    /// Closes itself ("<img src=a.png />", or a `src` value ending in "/").
    bool complete_ = false;
    /// Could not be read; `text` then holds the tag written out again.
    bool error_ = false;
    /// The tag with its angle brackets, for an element shown as text.
    std::string text;

  private:
    static inline long long counter_ = 0;
};
