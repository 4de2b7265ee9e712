// Text functions: widths and cuts by lead byte, colours, escaping and form encoding.
#include "src/framework/mstring.h"

#include <algorithm>

// Tells a character's length from its lead byte alone; the following bytes are not checked. A
// stray continuation byte (0x80 to 0xBF) counts as 1, so the loops built on this always move
// forward.
int utf8CharBytes(unsigned char c) {
    if (c < 0xC0) return 1;
    if (c < 0xE0) return 2;
    if (c < 0xF0) return 3;
    if (c < 0xF8) return 4;
    if (c < 0xFC) return 5;
    return 6;
}

// Each run of digits becomes one number, and everything else, signs and points included, only
// separates: "a12b-3.5" gives 12, 3 and 5. Very long runs lose precision as doubles instead of
// overflowing an integer.
std::vector<double> findnmb(std::string_view str) {
    std::vector<double> out;
    size_t i = 0;
    while (i < str.size()) {
        if (str[i] < '0' || str[i] > '9') {
            ++i;
            continue;
        }
        double v = 0;
        for (; i < str.size() && str[i] >= '0' && str[i] <= '9'; ++i)
            v = v * 10 + (str[i] - '0');
        out.push_back(v);
    }
    return out;
}

// Measures display columns: one for a single-byte character, two for any longer one, so "a"
// followed by a three-byte character is 3 wide.
int mlen(std::string_view str) {
    int width = 0;
    for (size_t i = 0; i < str.size();) {
        int n = utf8CharBytes(static_cast<unsigned char>(str[i]));
        width += n == 1 ? 1 : 2;
        i += size_t(n);
    }
    return width;
}

// Cuts at a display column without splitting a character. Take "a", a three-byte character and
// "b", with widths 1, 2 and 1: pos 3 cuts before "b", while pos 2 falls inside the wide character
// and cuts before it, leaving just "a" on the left.
std::pair<std::string, std::string> splitDisplayString(std::string_view str, int pos) {
    if (pos <= 0) return {"", std::string(str)};
    int width = 0;
    for (size_t i = 0; i < str.size();) {
        int n = utf8CharBytes(static_cast<unsigned char>(str[i]));
        width += n == 1 ? 1 : 2;
        // A character cut off at the end of the text may claim more bytes than remain, and substr
        // throws for a start past the end.
        size_t next = std::min(str.size(), i + size_t(n));
        if (width == pos) return {std::string(str.substr(0, next)), std::string(str.substr(next))};
        if (width > pos) return {std::string(str.substr(0, i)), std::string(str.substr(i))};
        i = next;
    }
    return {" ", ""};
}

// Counts characters, not columns as mlen does: a wide character is 1 here.
int utf8len(std::string_view str) {
    int count = 0;
    for (size_t i = 0; i < str.size(); i += size_t(utf8CharBytes(static_cast<unsigned char>(str[i]))))
        ++count;
    return count;
}

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0; // not a hex digit: no defined colour, read as 0
}

bool isUrlSafe(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == ' ';
}

// The search goes on behind each hit and never looks at inserted text, so a replacement may
// contain the searched text. from must not be empty, or the position would never advance.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    size_t pos = 0;
    for (size_t hit; (hit = text.find(from, pos)) != std::string_view::npos; pos = hit + from.size()) {
        out.append(text.substr(pos, hit - pos));
        out.append(to);
    }
    out.append(text.substr(pos));
    return out;
}
} // namespace

engine::Color3B mcolor(std::string_view str) {
    std::string s(str.substr(0, 6));
    // Short input is filled up with zeros on the right: "ff8" is read as "ff8000", giving 255,
    // 128, 0. A leading "#" is not skipped but takes up a digit's place.
    s.resize(6, '0');
    auto channel = [&](size_t i) { return uint8_t(hexValue(s[i]) * 16 + hexValue(s[i + 1])); };
    return engine::Color3B(channel(0), channel(2), channel(4));
}

// Changes ASCII letters only, so a multi-byte first character stays whole.
std::string ucfirst(std::string_view str) {
    std::string out(str);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = char(out[0] - 'a' + 'A');
    return out;
}

std::string htmlspecialchars(std::string_view input) {
    std::string out;
    out.reserve(input.size());
    for (char c : input) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#039;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Decodes in a single pass, so the result of one entity is never read as part of another:
// "&amp;lt;" becomes "&lt;", not "<". Unknown entities are copied as they are.
std::string htmlspecialcharsDecode(std::string_view input) {
    static constexpr std::pair<std::string_view, char> entities[] = {
        {"&amp;", '&'}, {"&quot;", '"'}, {"&#039;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}};
    std::string out;
    out.reserve(input.size());
    for (size_t i = 0; i < input.size();) {
        bool matched = false;
        if (input[i] == '&') {
            for (auto& [entity, c] : entities) {
                if (input.substr(i, entity.size()) == entity) {
                    out += c;
                    i += entity.size();
                    matched = true;
                    break;
                }
            }
        }
        if (!matched) out += input[i++];
    }
    return out;
}

std::string nl2br(std::string_view input) {
    return replaceAll(input, "\n", "<br />");
}

// The order matters. Tabs become spaces first so that they end up as "&nbsp;" too. Escaping comes
// before any markup is added, or it would escape that markup. Line breaks come last because "<br
// />" itself contains a space.
std::string text2html(std::string_view input) {
    std::string s = replaceAll(input, "\t", "    ");
    s = htmlspecialchars(s);
    s = replaceAll(s, " ", "&nbsp;");
    return nl2br(s);
}

// Spaces become "+" and line feeds are sent as "%0D%0A": "a b/c" gives "a+b%2Fc".
std::string urlencode(std::string_view str) {
    static const char hex[] = "0123456789ABCDEF";
    std::string s = replaceAll(str, "\n", "\r\n");
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        // Unsigned, because a negative char would give a negative index into hex for bytes from
        // 0x80 up.
        auto c = static_cast<unsigned char>(ch);
        if (c == ' ') {
            out += '+';
        } else if (isUrlSafe(c)) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string urldecode(std::string_view str) {
    auto isHex = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    std::string out;
    out.reserve(str.size());
    for (size_t i = 0; i < str.size(); ++i) {
        if (str[i] == '+') {
            out += ' ';
        } else if (str[i] == '%' && i + 2 < str.size() && isHex(str[i + 1]) && isHex(str[i + 2])) {
            out += char(hexValue(str[i + 1]) * 16 + hexValue(str[i + 2]));
            // Steps over the two digits, so a "+" decoded from "%2B" is not turned into a space.
            i += 2;
        } else {
            out += str[i];
        }
    }
    // Done after decoding, since encoded line ends only appear as bytes then.
    return replaceAll(out, "\r\n", "\n");
}

namespace mstring {

// Keeps empty pieces, so there is always one piece more than there are delimiters: "a,,b" gives
// "a", "" and "b", and an empty text gives one empty piece. An empty delimiter gives nothing, as
// the search could not advance with it.
std::optional<std::vector<std::string>> split(std::string_view str, std::string_view delimiter) {
    if (delimiter.empty()) return std::nullopt;
    std::vector<std::string> pieces;
    size_t pos = 0;
    for (size_t hit; (hit = str.find(delimiter, pos)) != std::string_view::npos; pos = hit + delimiter.size())
        pieces.emplace_back(str.substr(pos, hit - pos));
    pieces.emplace_back(str.substr(pos));
    return pieces;
}

namespace {
bool isTrimmed(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
} // namespace

std::string ltrim(std::string_view str) {
    size_t i = 0;
    while (i < str.size() && isTrimmed(str[i]))
        ++i;
    return std::string(str.substr(i));
}

std::string rtrim(std::string_view str) {
    size_t n = str.size();
    // The check on n comes first, so a text of nothing but blanks ends as an empty string without
    // reading before its start.
    while (n > 0 && isTrimmed(str[n - 1]))
        --n;
    return std::string(str.substr(0, n));
}

std::string trim(std::string_view str) {
    // The string from ltrim lives until the end of this statement, so the view rtrim gets stays
    // valid.
    return rtrim(ltrim(str));
}

} // namespace mstring
