// The framework's common vocabulary: number text, formatters of times, dates and amounts, value
// conversions and the world rectangle of a node. Including this header gives every utility group:
//   - text functions (mstring.h): global, except the generic names split/ltrim/rtrim/trim in `mstring`;
//   - map and list functions (mtable.h): `reflection` global, the rest in `mtable`;
//   - file functions (mio.h): all in `mio`;
//   - the weak table (WeakTable.h) and the class mix-in (ClassBase.h).
// The generic names live in small namespaces so they cannot clash with the C and POSIX libraries.
#pragma once

#include "engine/base/Types.h"
#include "src/framework/ClassBase.h"
#include "src/framework/Value.h"
#include "src/framework/WeakTable.h"
#include "src/framework/mio.h"
#include "src/framework/mstring.h"
#include "src/framework/mtable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {
class Node;
}

// --- numbers as text ---

/// A number as text: at most 14 significant digits, no trailing zeros (1.50 -> "1.5", 2.0 -> "2").
std::string numberToText(double n);

// --- formatters ---

/// A duration of whole seconds as "1d1h", "1h0m" or "4m59s", without leading zeros.
std::string timeFormat(double t);
/// Seconds as "hh:mm:ss" for ptype 1 or none, "mm:ss" for any other ptype; hours of 100+ in full.
std::string global_numberToTimeFormat(double number, std::optional<double> ptype = std::nullopt);
/// The local date and time of an epoch second as "YYYY-MM-DD hh:mm".
std::string dataTimeFormat(double time);
/// Seconds between the local midnight that began the day of `datetime` and `datetime`.
double global_getCurrentDateSec(double datetime);
/// A short amount: "1.23k", "12.3k", "1.99m", "2.5b"; amounts below 1000 in size come back as the number.
std::variant<double, std::string> moneyFormat(double value);
/// The number's text with a comma between groups of three digits ("1,234,567"); no number gives "0".
std::string formatNumberThousands(const Value& num);

// --- conversions ---

/// Reads a number from text: decimal (with fraction and exponent, or 0x hex) in base 10, else whole
/// digits of the base (2 to 36); surrounding white space allowed. Nothing when it is no number.
std::optional<double> parseNumber(std::string_view text, int base = 10);
/// v as a number (decimal text, or text in the given base); 0 when it is none or not a number.
double tonum(const Value& v, int base = 10);
double tonum(const std::string& v, int base = 10);
double tonum(const char* v, int base = 10);
double tonum(double v, int base = 10);
/// The whole number nearest to tonum(v), halves upwards; saturates at the limits of the type.
int64_t toint(const Value& v);
/// False when v is none or false, else true (0 and "" are true).
bool tobool(const Value& v);
/// v when it is a map or a list, else a new empty map.
Value totable(const Value& v);
/// True when arr is a map holding a non-null value under key (a number key is read as its text), or
/// a list with a non-null item at the 1-based position key.
bool isset(const Value& arr, const Value& key);

// --- geometry ---

/// The rectangle a node covers in world coordinates, from its own and its parent's scale, its position
/// in world space and its anchor (exactly 0 or 1 puts that side at the position; anything else centres).
engine::Rect getWorldRect(const engine::Node& target);
