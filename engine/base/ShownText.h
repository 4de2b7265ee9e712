// Outside text shown back in a message: quoted, escaped and cut short, so that a huge or binary value
// gives one readable line instead of flooding the terminal.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

/// The text in double quotes, at most about `limit` characters of it: \" and \\, control bytes and
/// bytes that are no UTF-8 as \n, \t or \xNN; a longer text ends in "..." and says its size.
std::string shownText(const std::string& text, size_t limit = 80);

} // namespace engine
