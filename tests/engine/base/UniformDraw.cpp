// The game's own mapping of generator outputs to whole numbers: the same numbers in every build.
#include "engine/base/UniformDraw.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using engine::drawFromOneTo;

namespace {

/// Hands out a fixed list of outputs, as a generator would.
struct Outputs {
    using result_type = uint32_t;
    static constexpr uint32_t min() { return 0; }
    static constexpr uint32_t max() { return 0xFFFFFFFFu; }
    std::vector<uint32_t> values;
    size_t next = 0;
    uint32_t operator()() { return values.at(next++); }
};

} // namespace

// Each output maps to 1 + output mod n; an output in the tail above the last whole multiple of n is
// passed over, so every number is equally likely.
TEST(UniformDraw, MapsOutputsByTheirRemainderAndSkipsTheBiasedTail) {
    struct Case {
        int n;
        std::vector<uint32_t> outputs;
        int drawn;
        size_t used;
    };
    const std::vector<Case> cases = {
        {1, {0xFFFFFFFFu}, 1, 1},
        {4, {0}, 1, 1},
        {4, {7}, 4, 1},
        {4, {0xFFFFFFFFu}, 4, 1},     // 4 divides 2^32: no tail
        {3, {0xFFFFFFFEu}, 3, 1},     // the last output below the tail of one
        {3, {0xFFFFFFFFu, 5}, 3, 2},  // the tail: drawn again
        {100, {4294967199u}, 100, 1}, // 2^32 mod 100 is 96
        {100, {4294967200u, 4294967295u, 41}, 42, 3},
        {0, {12345}, 1, 1}, // below 1 counts as 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("n " + std::to_string(c.n) + ", first output " + std::to_string(c.outputs[0]));
        Outputs g{c.outputs};
        EXPECT_EQ(drawFromOneTo(g, c.n), c.drawn);
        EXPECT_EQ(g.next, c.used);
    }
}

// The sequence a seeded Mersenne Twister gives (its outputs are fixed by the C++ standard), so a
// change of the mapping shows here before it moves a whole game.
TEST(UniformDraw, ASeededGeneratorDrawsAFixedSequence) {
    std::mt19937 g(1700000000u);
    std::vector<int> drawn;
    for (int n : {4, 100, 27, 4, 100, 27, 1000000, 2})
        drawn.push_back(drawFromOneTo(g, n));
    EXPECT_EQ(drawn, (std::vector<int>{3, 81, 24, 1, 98, 27, 843962, 1}));
}
