// Text functions over byte strings holding UTF-8: display width and cutting of mixed Latin and CJK
// text, colours from hex, HTML escaping and form encoding. The generic names are in `mstring`.
#pragma once

#include "engine/base/Types.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// Bytes of the character whose lead byte is c: below 0xC0 one (stray continuation bytes included),
/// then 2, 3, 4, 5 or 6 for the lead-byte ranges 0xC0, 0xE0, 0xF0, 0xF8 and 0xFC.
int utf8CharBytes(unsigned char c);
/// The numbers formed by each maximal run of the digits 0 to 9, in order ("2015-03-07" -> 2015, 3, 7).
std::vector<double> findnmb(std::string_view str);
/// Display width: a one-byte character is 1 wide, any longer one 2 (a cut-short last one still counts).
int mlen(std::string_view str);
/// str cut after display width pos: {head, rest}; a 2-wide character straddling pos goes to the rest;
/// {" ", ""} when the text ends before reaching pos.
std::pair<std::string, std::string> splitDisplayString(std::string_view str, int pos);
/// Number of characters; a cut-short last character counts as one.
int utf8len(std::string_view str);
/// A colour from the first six characters RRGGBB, padded on the right with "0" ("ff" -> 255, 0, 0).
engine::Color3B mcolor(std::string_view str);
/// str with its first byte in upper case.
std::string ucfirst(std::string_view str);
/// "&", double quote, "'", "<" and ">" replaced by their entities, in one pass.
std::string htmlspecialchars(std::string_view input);
/// The five entities of htmlspecialchars back to their characters, in one pass.
std::string htmlspecialcharsDecode(std::string_view input);
/// Each line feed replaced by "<br />".
std::string nl2br(std::string_view input);
/// Tabs to four spaces, then escaped, then spaces to "&nbsp;", then line feeds to "<br />".
std::string text2html(std::string_view input);
/// Form encoding: line feeds to CR LF, bytes other than letters, digits, ".", "-" and space to "%XX",
/// spaces to "+".
std::string urlencode(std::string_view str);
/// "+" to space, "%XX" to that byte, then CR LF pairs to a line feed.
std::string urldecode(std::string_view str);

namespace mstring {

/// The pieces between occurrences of the literal delimiter, empty pieces included ("" gives one empty
/// piece); nothing when the delimiter is empty.
std::optional<std::vector<std::string>> split(std::string_view str, std::string_view delimiter);
/// str without leading spaces, tabs, line feeds and carriage returns.
std::string ltrim(std::string_view str);
/// str without trailing spaces, tabs, line feeds and carriage returns.
std::string rtrim(std::string_view str);
/// str without leading and trailing spaces, tabs, line feeds and carriage returns.
std::string trim(std::string_view str);

} // namespace mstring
