// Valid UTF-8 passes as it is (names and texts in Japanese stay readable); everything else that a
// terminal could act on is written as an escape.
#include "engine/base/ShownText.h"

#include <cstdio>

namespace engine {

namespace {
/// The length of the UTF-8 sequence starting at i, or 0 when the bytes there are none.
size_t utf8Length(const std::string& s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
    if (n == 0 || i + n > s.size() || (n == 2 && c < 0xc2)) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return 0;
    return n;
}
} // namespace

std::string shownText(const std::string& text, size_t limit) {
    std::string out = "\"";
    size_t shown = 0, i = 0;
    for (; i < text.size() && shown < limit; ++shown) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t n = utf8Length(text, i);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (n == 0 || c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
            n = 1;
        } else {
            out.append(text, i, n);
        }
        i += n == 0 ? 1 : n;
    }
    out += '"';
    if (i < text.size()) out.insert(out.size() - 1, "...") += " (" + std::to_string(text.size()) + " bytes)";
    return out;
}

} // namespace engine
