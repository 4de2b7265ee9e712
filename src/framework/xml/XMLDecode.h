// The markup parser: a text with span, event, img and p tags becomes an ordered list of content
// records, one per run of text or picture, each with every attribute that applies to it.
#pragma once

#include "src/framework/Value.h"
#include "src/framework/xml/Stack.h"
#include "src/framework/xml/XMLElement.h"

#include <string>
#include <string_view>

/// A forgiving parser: unknown or unreadable tags and stray brackets stay visible as text, closing
/// tags that match nothing are dropped, and it never fails. UI thread only.
class XMLDecode {
  public:
    /// The content records of str, in text order. A record is a map with `text` (absent for a picture
    /// or another self-closing tag), `id_` (the element it came from; -1 for a plain run that has not
    /// joined another), `linefeed` (true when it starts a new line) and the inherited attributes
    /// (`color` as [r, g, b]; `size`, `align`, `imgtype` as numbers; the rest as texts).
    static Stack<Value> decodexml(std::string_view str);

  private:
    struct Parse;
};
