// Bit operations through explicit bit arrays.
#include "src/framework/mbit32.h"
#include "src/framework/debug/debug.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

using namespace mbit32;

// Checks bit operations done on bit arrays against the same operations on the machine's unsigned
// integers. A double is spread into a Bits value by d2b, the operators combine such values, and
// b2b folds the result back into a double for comparison. Later tests look inside the array and at
// inputs that do not fit 32 bits.
TEST(mbit32, OperationsMatchTheMachinesOwn) {
    const std::vector<std::tuple<double, double>> cases = {
        {12, 10},
        {0, 0},
        {0, 7},
        {1, 4294967295.0},
        {4294967295.0, 4294967295.0},
        {2863311530.0, 1431655765.0},
        {255, 65280},
        {123456789, 987654321},
    };
    for (auto [a, b] : cases) {
        auto x = uint32_t(a), y = uint32_t(b);
        EXPECT_EQ(b2b(mand(a, b)), double(x & y)) << a << " and " << b;
        EXPECT_EQ(b2b(mor(a, b)), double(x | y)) << a << " or " << b;
        EXPECT_EQ(b2b(mxor(a, b)), double(x ^ y)) << a << " xor " << b;
        EXPECT_EQ(b2b(mnot(a)), double(~x)) << "not " << a;
        EXPECT_EQ(b2b(d2b(a)), a);
    }
    EXPECT_EQ(b2b(mand(12, 10)), 8);
    EXPECT_EQ(b2b(mor(12, 10)), 14);
    EXPECT_EQ(b2b(mxor(12, 10)), 6);
    EXPECT_EQ(b2b(mnot(0)), 4294967295.0);
    EXPECT_EQ(b2b(mnot(4294967295.0)), 0);
}

TEST(mbit32, ConversionWritesUpToTheHighestBit) {
    Bits five = d2b(5);
    // Slots run from the highest bit at 1 to the lowest at 32, so the top bit of 5 (value 4) sits
    // in slot 32 - 2 = 30.
    EXPECT_EQ(five._maxsign, 30);
    // Positions here count from the lowest bit, the reverse of the slots: 5 is 101, so positions 1
    // and 3 are set.
    EXPECT_EQ(getPositionBit(five, 1), 1);
    EXPECT_EQ(getPositionBit(five, 2), 0);
    EXPECT_EQ(getPositionBit(five, 3), 1);
    EXPECT_EQ(getPositionBit(five, 33), 0);
    EXPECT_EQ(d2b(0)._maxsign, 32);
    EXPECT_EQ(d2b(4294967295.0)._maxsign, 1);

    std::vector<std::string> lines;
    setConsoleSink([&](const std::string& l) { lines.push_back(l); });
    formatprint(five);
    setConsoleSink({});
    std::string expected;
    for (int i = 0; i < 29; ++i)
        expected += "0,";
    expected += "1,0,1";
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], expected);
}

TEST(mbit32, InputsOutsideTheDomainEndAndWrapToThirtyTwoBits) {
    EXPECT_EQ(b2b(d2b(-1)), 4294967295.0);
    // 4294967296 is 2 to the 32nd, so only the remainder 3 is left.
    EXPECT_EQ(b2b(d2b(4294967296.0 + 3)), 3);
    EXPECT_EQ(b2b(d2b(6.75)), 6);
    EXPECT_EQ(b2b(d2b(1e300)), b2b(d2b(std::fmod(1e300, 4294967296.0))));
}
