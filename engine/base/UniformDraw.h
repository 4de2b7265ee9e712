// Uniform whole numbers from a 32-bit generator's output, mapped by our own rule: the standard
// distributions differ between C++ libraries, and a game must draw the same numbers in every build.
#pragma once

#include <cstdint>
#include <limits>

namespace engine {

/// A whole number from 1 to n (n below 1 counts as 1), each equally likely. An output in the short
/// tail above the last whole multiple of n would favour the low numbers, so it is drawn again.
template <class Generator> int drawFromOneTo(Generator& generator, int n) {
    static_assert(Generator::min() == 0 && Generator::max() == std::numeric_limits<uint32_t>::max(),
                  "a generator of whole 32-bit outputs");
    const uint32_t range = n < 1 ? 1u : uint32_t(n);
    // 2^32 mod range: the outputs from 2^32 minus this up are the biased tail.
    const uint32_t tail = (0u - range) % range;
    for (;;) {
        const uint32_t v = uint32_t(generator());
        if (v <= std::numeric_limits<uint32_t>::max() - tail) return 1 + int(v % range);
    }
}

} // namespace engine
