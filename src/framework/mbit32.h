// Bitwise AND, OR, XOR and NOT on whole numbers of up to 32 bits, through explicit arrays of bits.
#pragma once

#include <array>
#include <string>

namespace mbit32 {

/// Bits at positions 1 to 32, position 1 the most significant; index 0 is unused.
struct Bits {
    std::array<int, 33> bit{};
    /// The highest position the conversion wrote; every position before it holds 0.
    int _maxsign = 1;
};

/// Place values: _data32[i] = 2^(32 - i).
const std::array<double, 33>& _data32();

/// The bits of a whole number from 0 to 4294967295. Anything else is reduced to such a number
/// (modulo 2^32, fractions dropped) with a warning.
Bits d2b(double value);
/// The number of a bit array.
double b2b(const Bits& bits);
/// a AND b.
Bits mand(double a, double b);
/// a OR b.
Bits mor(double a, double b);
/// a XOR b.
Bits mxor(double a, double b);
/// NOT value over 32 bits.
Bits mnot(double value);
/// The bits as one line, position 1 first, separated by ",".
std::string formatText(const Bits& bits);
/// Prints formatText(bits) as one console line.
void formatprint(const Bits& bits);
/// The bit at position, counted from the least significant bit starting at 1 (0 outside 1 to 32).
int getPositionBit(const Bits& bits, int position);

} // namespace mbit32
