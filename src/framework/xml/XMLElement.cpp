// Tag names, attribute conversion and attribute inheritance of the markup's elements.
#include "src/framework/xml/XMLElement.h"

#include "src/framework/functions.h"

#include <algorithm>
#include <cmath>

// Turns a tag's name and items into a type number and a content_ record, which nested tags then
// inherit. The parser calls setXMLType__ first, then setKeyValue__ for each item, and reflection__
// on the innermost open element. The id taken here lets it tell whether a new run of text
// continues the last record.
XMLElement::XMLElement() {
    content_["id_"] = ++counter_;
}

void XMLElement::setXMLType__(const std::string& name) {
    bool closing = !name.empty() && name[0] == '/';
    std::string base = closing ? name.substr(1) : name;
    int type = 0;
    if (base == "span")
        type = TYPE_SPAN;
    else if (base == "event" || (base == "img" && !closing))
        type = TYPE_EVENT;
    else if (base == "p")
        type = TYPE_P;
    if (type == 0) {
        error_ = true;
        return;
    }
    // For "/p" this gives -4, which cancels the 4 of an open p in checkMatching__.
    type_ = closing ? -type : type;
    if (type_ == TYPE_P) content_["linefeed"] = true;
}

bool XMLElement::setKeyValue__(const std::string& item) {
    size_t eq = item.find('=');
    if (eq == std::string::npos) {
        if (item == "/") {
            complete_ = true;
            return true;
        }
        error_ = true;
        return false;
    }
    std::string key = item.substr(0, eq);
    std::string value = item.substr(eq + 1);
    value.erase(std::remove_if(value.begin(), value.end(), [](char c) { return c == '\'' || c == '"'; }),
                value.end());
    // The record's own fields are not attributes: markup must not forge an id, a line feed or a text.
    if (key.empty() || value.empty() || key == "id_" || key == "linefeed" || key == "text") return true;
    if (key == "size" || key == "align" || key == "imgtype") {
        // An unreadable or infinite number is dropped without failing the tag, so reflection__ can
        // still fill in the parent's value.
        if (auto n = parseNumber(value); n && std::isfinite(*n)) content_[key] = *n;
    } else if (key == "color") {
        engine::Color3B c = mcolor(value);
        content_[key] = {c.r, c.g, c.b};
    } else if (key == "src") {
        // With no space before the slash it arrives as part of the value: "a.png/" becomes "a.png"
        // and the element closes itself.
        if (value.back() == '/') {
            value.pop_back();
            complete_ = true;
        }
        content_[key] = value;
    } else {
        content_[key] = value;
    }
    return true;
}

void XMLElement::reflection__(XMLElement& child) {
    for (auto it = content_.begin(); it != content_.end(); ++it)
        if (!child.content_.contains(it.key())) child.content_[it.key()] = it.value();
    // The child now holds the break, so later children of the same paragraph continue its line.
    content_.erase("linefeed");
}
