// Number text, formatters, conversions and the world rectangle of a node.
#include "src/framework/functions.h"

#include "engine/scene/Node.h"

#include <locale.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

// Turns numbers into display text, reads loosely typed values as numbers, booleans or tables, and
// works out a node's world rectangle. The formatters build their digits with numberToText, whose
// %.14g drops trailing zeros and moves to exponent form from about 1e14. In the other direction
// the text forms of tonum go through parseNumber and fall back to 0, and toint builds on tonum.
// Nothing is stored between calls, so order does not matter, but the date functions depend on the
// system's time zone.
std::string numberToText(double n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.14g", n);
    return buf;
}

// --- formatters ---

std::string timeFormat(double t) {
    // Only the two largest units are shown: 90061 gives d = 1 and a remainder of 3661, so the text
    // is "1d1h" and the minute and second are dropped.
    double d = std::floor(t / 86400);
    if (d > 0) return numberToText(d) + "d" + numberToText(std::floor((t - 86400 * d) / 3600)) + "h";
    double h = std::floor(t / 3600);
    if (h > 0) return numberToText(h) + "h" + numberToText(std::floor((t - 3600 * h) / 60)) + "m";
    double m = std::floor(t / 60);
    return numberToText(m) + "m" + numberToText(t - 60 * m) + "s";
}

namespace {
std::string twoDigits(double v) {
    return (v < 10 ? "0" : "") + numberToText(v);
}

// The remainder takes the sign of b, unlike std::fmod: floorMod(-10, 3600) is 3590.
double floorMod(double a, double b) {
    return a - std::floor(a / b) * b;
}

bool localTime(double epoch, std::tm& out) {
    // Infinity and NaN have no integer value, so they must be turned away before the cast to
    // time_t.
    if (!std::isfinite(epoch)) return false;
    std::time_t t = std::time_t(std::floor(epoch));
    return localtime_r(&t, &out) != nullptr;
}
} // namespace

std::string global_numberToTimeFormat(double number, std::optional<double> ptype) {
    std::string text;
    if (!ptype || *ptype == 1) text = twoDigits(std::floor(number / 3600)) + ":";
    // The remainder by 3600 drops whole hours in both forms: 3725 leaves 125, which gives "02" and
    // then "05", after "01:" when hours are wanted.
    text += twoDigits(std::floor(floorMod(number, 3600) / 60)) + ":";
    text += twoDigits(floorMod(number, 60));
    return text;
}

std::string dataTimeFormat(double time) {
    std::tm tm{};
    if (!localTime(time, tm)) return "";
    // tm_year counts from 1900 and tm_mon from 0, hence the two offsets.
    return numberToText(tm.tm_year + 1900) + "-" + twoDigits(tm.tm_mon + 1) + "-" + twoDigits(tm.tm_mday) +
           " " + twoDigits(tm.tm_hour) + ":" + twoDigits(tm.tm_min);
}

double global_getCurrentDateSec(double datetime) {
    std::tm tm{};
    if (!localTime(datetime, tm)) return 0;
    tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
    tm.tm_isdst = -1; // let the system decide daylight saving time for midnight
    // Midnight comes from the calendar and not from a remainder by 86400, so time zones and days
    // of 23 or 25 hours are accounted for.
    std::time_t midnight = std::mktime(&tm);
    return datetime - double(midnight);
}

std::variant<double, std::string> moneyFormat(double value) {
    double size = std::fabs(value);
    double unitValue;
    const char* unit;
    if (size >= 1e9)
        unitValue = 1e9, unit = "b";
    else if (size >= 1e6)
        unitValue = 1e6, unit = "m";
    else if (size >= 1e3)
        unitValue = 1e3, unit = "k";
    else
        return value;

    // Cut by dividing through an exact power of ten, so 1150 gives 1.15k rather than the 1.14k that
    // (1150 / 1000) * 100 would give in binary floating point.
    double q = value / unitValue;
    // The step keeps three significant digits: 12345 has q = 12.345 and step 10, so scaled is
    // 123.45, cut to 123 and shown as "12.3k".
    double step = std::fabs(q) < 10 ? 100 : std::fabs(q) < 100 ? 10 : 1;
    double scaled = value / (unitValue / step);
    // Cutting goes towards zero for both signs, so 999999 reads "999k" and not "1000k", and -1999
    // reads "-1.99k".
    double cut = (q >= 0 ? std::floor(scaled) : std::ceil(scaled)) / step;
    return numberToText(cut) + unit;
}

std::string formatNumberThousands(const Value& num) {
    std::string text = numberToText(tonum(num));
    size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
    size_t end = start;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    // An exponent form (1e+15) is left as it is.
    if (text.find_first_of("eE") != std::string::npos) return text;
    // Working from the right keeps the positions still to come valid. For "1234567" commas go in
    // at 4 and then at 1; the bound start + 4 prevents a comma before the first digit and keeps
    // the unsigned pos from wrapping.
    for (size_t pos = end; pos >= start + 4; pos -= 3)
        text.insert(pos - 3, ",");
    return text;
}

// --- conversions ---

namespace {
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    // 99 is above the highest base, 36, so the caller's one comparison also rejects characters
    // that are no digits.
    return 99;
}

/// The length of a run of decimal digits at the start of s.
size_t digitRun(std::string_view s) {
    size_t n = 0;
    while (n < s.size() && s[n] >= '0' && s[n] <= '9')
        ++n;
    return n;
}

/// A plain decimal number without sign: digits with at most one point (a digit on at least one side)
/// and an optional exponent, nothing else (no "inf", "nan", hexadecimal or blanks). The nearest double,
/// overflow as infinity and underflow as zero; the same in every build and under any locale.
std::optional<double> parseDecimal(std::string_view text) {
    size_t whole = digitRun(text), at = whole, fraction = 0;
    if (at < text.size() && text[at] == '.') {
        fraction = digitRun(text.substr(at + 1));
        at += 1 + fraction;
    }
    if (whole + fraction == 0) return std::nullopt;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        size_t sign = at + 1 < text.size() && (text[at + 1] == '+' || text[at + 1] == '-') ? 1 : 0;
        size_t digits = digitRun(text.substr(at + 1 + sign));
        if (digits == 0) return std::nullopt;
        at += 1 + sign + digits;
    }
    if (at != text.size()) return std::nullopt;
    // strtod rounds correctly in both C libraries we build with; only its decimal point follows the
    // locale, so it reads under the "C" one.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
    std::string copy(text);
    locale_t previous = uselocale(cLocale);
    char* end = nullptr;
    double d = std::strtod(copy.c_str(), &end);
    uselocale(previous);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    return d;
}

std::optional<double> parseDigits(std::string_view s, int base) {
    if (s.empty()) return std::nullopt;
    double v = 0;
    for (char c : s) {
        int d = digitValue(c);
        if (d >= base) return std::nullopt;
        // Adding up in a double lets long digit strings lose precision instead of overflowing an
        // integer.
        v = v * base + d;
    }
    return v;
}
} // namespace

std::optional<double> parseNumber(std::string_view text, int base) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    if (base < 2 || base > 36 || text.empty()) return std::nullopt;
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    std::optional<double> v;
    if (base != 10) {
        v = parseDigits(text, base);
    } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        v = parseDigits(text.substr(2), 16);
    } else {
        v = parseDecimal(text);
    }
    if (!v) return std::nullopt;
    return negative ? -*v : *v;
}

double tonum(const std::string& v, int base) {
    return parseNumber(v, base).value_or(0);
}
double tonum(const char* v, int base) {
    return v ? parseNumber(v, base).value_or(0) : 0;
}

double tonum(double v, int base) {
    if (base == 10) return std::isnan(v) ? 0 : v;
    // In another base the number's decimal digits are read again as digits of that base: 10 in
    // base 16 gives 16.
    return tonum(numberToText(v), base);
}

double tonum(const Value& v, int base) {
    if (v.is_number()) return tonum(v.get<double>(), base);
    if (v.is_string()) return tonum(v.get_ref<const std::string&>(), base);
    return 0;
}

int64_t toint(const Value& v) {
    // Adding 0.5 before the floor sends 2.5 to 3 and -2.5 to -2. tonum has already turned NaN into
    // 0, so the cast below never meets it.
    double x = std::floor(tonum(v) + 0.5);
    // 2^63 is exactly representable; anything at or beyond it saturates instead of overflowing.
    constexpr double limit = 9223372036854775808.0;
    if (x >= limit) return std::numeric_limits<int64_t>::max();
    // The lower limit itself fits the type, so this test is strict while the upper one is not.
    if (x < -limit) return std::numeric_limits<int64_t>::min();
    return int64_t(x);
}

bool tobool(const Value& v) {
    return !(v.is_null() || (v.is_boolean() && !v.get<bool>()));
}

Value totable(const Value& v) {
    return v.is_object() || v.is_array() ? v : Value::object();
}

bool isset(const Value& arr, const Value& key) {
    if (arr.is_object()) {
        std::string k;
        if (key.is_string())
            k = key.get<std::string>();
        else if (key.is_number())
            k = numberToText(key.get<double>());
        else
            return false;
        auto it = arr.find(k);
        return it != arr.end() && !it->is_null();
    }
    if (arr.is_array() && key.is_number()) {
        double i = key.get<double>();
        // Fractions, NaN and positions outside 1 to size are refused before the cast, which keeps
        // the index below in range.
        if (i != std::floor(i) || i < 1 || i > double(arr.size())) return false;
        return !arr[size_t(i) - 1].is_null();
    }
    return false;
}

// --- geometry ---

engine::Rect getWorldRect(const engine::Node& target) {
    const engine::Node* parent = target.getParent();
    float sx = target.getScaleX(), sy = target.getScaleY();
    engine::Vec2 p = target.getPosition();
    if (parent) {
        sx *= parent->getScaleX();
        sy *= parent->getScaleY();
        // The position is given in the parent's space, so the parent converts it; without a parent
        // it is used as it stands.
        p = parent->convertToWorldSpace(p);
    }
    engine::Size size = target.getContentSize();
    float w = size.width * sx, h = size.height * sy;
    engine::Vec2 anchor = target.getAnchorPoint();
    // With p.x = 50 and w = 20, anchor 0 gives x = 50, anchor 1 gives 30, and any other anchor
    // gives 40.
    float x = anchor.x == 0 ? p.x : anchor.x == 1 ? p.x - w : p.x - w / 2;
    float y = anchor.y == 0 ? p.y : anchor.y == 1 ? p.y - h : p.y - h / 2;
    return engine::Rect(x, y, w, h);
}
