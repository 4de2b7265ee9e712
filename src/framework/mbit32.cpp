// The conversion writes from the least significant position upwards and stops at the highest bit set,
// so the operations only combine the positions the two arrays actually wrote.
#include "src/framework/mbit32.h"

#include "src/framework/debug/debug.h"
#include "src/framework/functions.h"

#include <algorithm>
#include <cmath>

namespace mbit32 {

namespace {
constexpr double TWO_32 = 4294967296.0;

// Returns valid numbers unchanged and wraps others into range with a warning: -1 becomes
// 4294967295 and 4294967301.7 becomes 5. Infinities and NaN become 0, as they have no remainder.
double inDomain(double value) {
    if (value >= 0 && value < TWO_32 && std::floor(value) == value) return value;
    ASSERT("<mbit32>: " + numberToText(value) + " is no whole number from 0 to 4294967295", DEBUG_WARN);
    if (!std::isfinite(value)) return 0;
    double v = std::fmod(std::trunc(value), TWO_32);
    return v < 0 ? v + TWO_32 : v;
}

// A larger _maxsign means a smaller number. AND can start at the larger one, since the shorter
// number has only zeros before it; OR and XOR need the smaller one. For 5 (from 30) and 12 (from
// 29), AND covers 30 to 32 and gives 4, while OR covers 29 to 32 and gives 13.
template <class Op> Bits combine(double a, double b, bool fromLarger, Op op) {
    Bits x = d2b(a), y = d2b(b);
    int s = (fromLarger ? std::max(x._maxsign, y._maxsign) : std::min(x._maxsign, y._maxsign)) - 1;
    Bits r;
    for (int i = s + 1; i <= 32; ++i)
        r.bit[size_t(i)] = op(x.bit[size_t(i)], y.bit[size_t(i)]) ? 1 : 0;
    r._maxsign = s + 1;
    return r;
}
} // namespace

// Built once on first use. Index 32 holds 1 and index 1 holds 2147483648; index 0 stays 0.
const std::array<double, 33>& _data32() {
    static const std::array<double, 33> d = [] {
        std::array<double, 33> t{};
        for (int i = 1; i <= 32; ++i)
            t[size_t(i)] = std::ldexp(1.0, 32 - i);
        return t;
    }();
    return d;
}

// Divides by 2 repeatedly, storing remainders from position 32 upwards. For 6 it writes 0, 1, 1
// and stops with _maxsign 30. Zero still writes one position, so _maxsign is then 32.
Bits d2b(double value) {
    double v = inDomain(value);
    Bits r;
    int pos = 32;
    for (;;) {
        r.bit[size_t(pos)] = int(std::fmod(v, 2));
        v = std::floor(v / 2);
        if (v == 0 || pos == 1) break;
        --pos;
    }
    r._maxsign = pos;
    return r;
}

double b2b(const Bits& bits) {
    double sum = 0;
    // The clamp keeps the index inside the array even if a caller set _maxsign by hand.
    for (int i = std::clamp(bits._maxsign, 1, 32); i <= 32; ++i)
        if (bits.bit[size_t(i)] == 1) sum += _data32()[size_t(i)];
    return sum;
}

Bits mand(double a, double b) {
    return combine(a, b, true, [](int x, int y) { return x == 1 && y == 1; });
}

Bits mor(double a, double b) {
    return combine(a, b, false, [](int x, int y) { return x == 1 || y == 1; });
}

Bits mxor(double a, double b) {
    return combine(a, b, false, [](int x, int y) { return x != y; });
}

// Positions before _maxsign hold zeros, so they are set to 1 directly and only the rest are
// flipped. NOT 5 gives 4294967290, and _maxsign becomes 1 because all 32 positions now count.
Bits mnot(double value) {
    Bits r = d2b(value);
    for (int i = 1; i < r._maxsign; ++i)
        r.bit[size_t(i)] = 1;
    for (int i = r._maxsign; i <= 32; ++i)
        r.bit[size_t(i)] = r.bit[size_t(i)] == 1 ? 0 : 1;
    r._maxsign = 1;
    return r;
}

std::string formatText(const Bits& bits) {
    std::string out;
    for (int i = 1; i <= 32; ++i) {
        if (i > 1) out += ',';
        out += char('0' + bits.bit[size_t(i)]);
    }
    return out;
}

void formatprint(const Bits& bits) {
    consolePrint(formatText(bits));
}

int getPositionBit(const Bits& bits, int position) {
    if (position < 1 || position > 32) return 0;
    // Counts from the other end than the array does: position 1 reads index 32.
    return bits.bit[size_t(33 - position)];
}

} // namespace mbit32
