// Number text, the formatters, the conversions and the world rectangle of a node.
#include "src/framework/functions.h"

#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <locale.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string_view>

namespace {

// 0.1 + 0.2 is really 0.30000000000000004 and becomes 0.3 once rounded to fourteen digits.
// 12345678901234 has exactly fourteen digits and stays plain, while 1e15 needs sixteen and turns
// to exponent form.
TEST(NumberToText, FourteenSignificantDigitsWithoutTrailingZeros) {
    struct Case {
        double n;
        const char* text;
    } cases[] = {{1.50, "1.5"},
                 {2.0, "2"},
                 {0.1 + 0.2, "0.3"},
                 {-0.25, "-0.25"},
                 {100, "100"},
                 {1e15, "1e+15"},
                 {12345678901234, "12345678901234"},
                 {1.0 / 3, "0.33333333333333"}};
    for (auto& c : cases)
        EXPECT_EQ(numberToText(c.n), c.text) << c.text;
}

// Two neighbouring units are shown and the rest is cut off, not rounded: 90061 is 1 day, 1 hour, 1
// minute and 1 second but reads 1d1h, and 7199, one second short of two hours, reads 1h59m.
TEST(Formatters, TimeFormat) {
    struct Case {
        double t;
        const char* text;
    } cases[] = {{90061, "1d1h"}, {86400, "1d0h"}, {3600, "1h0m"}, {299, "4m59s"},
                 {300, "5m0s"},   {59, "0m59s"},   {0, "0m0s"},    {7199, "1h59m"}};
    for (auto& c : cases)
        EXPECT_EQ(timeFormat(c.t), c.text) << c.t;
}

TEST(Formatters, NumberToTimeFormat) {
    EXPECT_EQ(global_numberToTimeFormat(3725), "01:02:05");
    EXPECT_EQ(global_numberToTimeFormat(3725, 1), "01:02:05");
    // 3725 is 1 hour, 2 minutes and 5 seconds. A second argument of 0 leaves the hours out
    // altogether and does not add them to the minutes.
    EXPECT_EQ(global_numberToTimeFormat(3725, 0), "02:05");
    EXPECT_EQ(global_numberToTimeFormat(0), "00:00:00");
    // Hours do not wrap into days at 24, and the field grows past two digits when it must.
    EXPECT_EQ(global_numberToTimeFormat(360000 + 61), "100:01:01");
}

// Sets a POSIX time zone for one test and puts the old one back.
class LocalTime : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        hadTz_ = tz != nullptr;
        // The text is copied because a later setenv may invalidate the pointer that getenv
        // returned.
        if (tz) oldTz_ = tz;
    }
    void TearDown() override {
        // An unset TZ and an empty one are different states, so the variable is removed again if
        // it was not there before. The environment belongs to the whole process, and later tests
        // would otherwise run in the last zone set here.
        if (hadTz_)
            setenv("TZ", oldTz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static void zone(const char* tz) {
        setenv("TZ", tz, 1);
        // The C library keeps its own copy of the zone, and localtime_r need not reread TZ by
        // itself, so each change is followed by tzset.
        tzset();
    }

  private:
    bool hadTz_ = false;
    std::string oldTz_;
};

TEST_F(LocalTime, DateTimeAndSecondsOfTheDayFollowTheLocalZone) {
    const double t = 1425719142; // 2015-03-07 09:05:42 UTC
    zone("UTC0");
    EXPECT_EQ(dataTimeFormat(t), "2015-03-07 09:05");
    EXPECT_EQ(dataTimeFormat(0), "1970-01-01 00:00");
    EXPECT_EQ(global_getCurrentDateSec(t), 9 * 3600 + 5 * 60 + 42);
    // POSIX offsets count westward, so JST-9 lies nine hours ahead of UTC and 09:05 becomes 18:05,
    // while PST8 below lies eight behind and gives 01:05. Neither string has a daylight saving
    // rule, so the offsets hold on any date.
    zone("JST-9");
    EXPECT_EQ(dataTimeFormat(t), "2015-03-07 18:05");
    EXPECT_EQ(global_getCurrentDateSec(t), 18 * 3600 + 5 * 60 + 42);
    zone("PST8");
    EXPECT_EQ(dataTimeFormat(t), "2015-03-07 01:05");
    EXPECT_EQ(global_getCurrentDateSec(t), 1 * 3600 + 5 * 60 + 42);
}

// Three significant digits are kept and the rest is cut towards zero: 1999999 gives 1.99m, not 2m,
// and -1234 gives -1.23k, where rounding down would give -1.24k. The case 1150 guards against
// binary fractions: 1.15 * 100 comes out just under 115, and cutting that would show 1.14k.
TEST(Formatters, MoneyFormat) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{1000, "1k"},         {1234, "1.23k"},    {12345, "12.3k"},     {123456, "123k"},
                 {1000000, "1m"},      {1999999, "1.99m"}, {2500000000, "2.5b"}, {-1234, "-1.23k"},
                 {-1999999, "-1.99m"}, {1150, "1.15k"},    {999999, "999k"},     {-123456, "-123k"}};
    for (auto& c : cases) {
        auto r = moneyFormat(c.value);
        // This has to be an ASSERT, since std::get on the wrong alternative throws.
        ASSERT_TRUE(std::holds_alternative<std::string>(r)) << c.value;
        EXPECT_EQ(std::get<std::string>(r), c.text) << c.value;
    }
    // Small amounts come back as the number itself, not as text.
    for (double v : {999.0, 0.0, -999.0, 12.5}) {
        auto r = moneyFormat(v);
        ASSERT_TRUE(std::holds_alternative<double>(r)) << v;
        EXPECT_EQ(std::get<double>(r), v);
    }
}

TEST(Formatters, FormatNumberThousands) {
    EXPECT_EQ(formatNumberThousands(1234567), "1,234,567");
    // Commas go into the whole part; the sign and the fraction pass through unchanged.
    EXPECT_EQ(formatNumberThousands(-1234.5), "-1,234.5");
    EXPECT_EQ(formatNumberThousands(1000), "1,000");
    EXPECT_EQ(formatNumberThousands(999), "999");
    EXPECT_EQ(formatNumberThousands("12345"), "12,345");
    EXPECT_EQ(formatNumberThousands("abc"), "0");
    EXPECT_EQ(formatNumberThousands(nullptr), "0");
    // The number's text is already in exponent form here, so it has no long run of digits to
    // group.
    EXPECT_EQ(formatNumberThousands(1e15), "1e+15");
}

// Text must be a number from end to end, apart from surrounding white space, so "12abc" gives 0. A
// digit outside the base ("8" in base 8), a base out of range (99), and values such as true, null
// or a list also give 0. The 0x prefix is understood even with base 10.
TEST(Conversions, Tonum) {
    struct Case {
        Value v;
        int base;
        double n;
    } cases[] = {
        {"12", 10, 12},   {" 1.5\n", 10, 1.5},     {"-7", 10, -7},   {"1e3", 10, 1000}, {".5", 10, 0.5},
        {"0x10", 10, 16}, {"ff", 16, 255},         {"z", 36, 35},    {"8", 8, 0},       {"abc", 10, 0},
        {"", 10, 0},      {"12abc", 10, 0},        {"inf", 10, 0},   {"nan", 10, 0},    {nullptr, 10, 0},
        {true, 10, 0},    {Value::array(), 10, 0}, {42.5, 10, 42.5}, {"11", 99, 0}};
    for (auto& c : cases)
        EXPECT_EQ(tonum(c.v, c.base), c.n) << c.v.dump() << " base " << c.base;
    EXPECT_EQ(tonum(std::string("3")), 3);
    EXPECT_EQ(tonum("4"), 4);
    EXPECT_EQ(tonum(5), 5);
    // tonum answers 0 both for "0" and for bad text; parseNumber keeps the two apart with an empty
    // optional.
    EXPECT_FALSE(parseNumber("x").has_value());
    EXPECT_EQ(parseNumber("0"), 0.0);
}

// Decimal text reads as the nearest double (ties to even), by one grammar: digits with at most one
// point and an optional exponent, all of the text.
TEST(Conversions, DecimalTextReadsAsTheNearestDouble) {
    // The text is a string_view so that the entry with a NUL inside keeps its length of 3; a plain
    // C string would end after the "1" and parse. Numbers out of range are not errors: they become
    // infinity or 0, whereas the word "infinity" is rejected.
    struct Case {
        std::string_view text;
        std::optional<double> n;
    } cases[] = {
        {"1.", 1},
        {"+.5", 0.5},
        {"-1.5e-3", -0.0015},
        {"2E+2", 200},
        {"007", 7},
        {"0.1", 0.1},
        {"9007199254740993", 9007199254740992.0}, // halfway: to the even neighbour
        {"2.2250738585072011e-308", 2.2250738585072011e-308},
        {"4.9e-324", std::numeric_limits<double>::denorm_min()},
        {"1e400", std::numeric_limits<double>::infinity()},
        {"-1e400", -std::numeric_limits<double>::infinity()},
        {"1e-400", 0},
        {".", std::nullopt},
        {"e5", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e5.0", std::nullopt},
        {"1,5", std::nullopt},
        {"0x", std::nullopt},
        {"- 1", std::nullopt},
        {"infinity", std::nullopt},
        {std::string_view("1\0"
                          "2",
                          3),
         std::nullopt}, // a NUL inside
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(parseNumber(c.text), c.n);
    }
}

// A locale whose decimal point is a comma changes nothing.
TEST(Conversions, DecimalTextReadsTheSameUnderAnyLocale) {
    locale_t comma = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", locale_t(0));
    if (!comma) GTEST_SKIP() << "no de_DE.UTF-8 locale on this machine";
    locale_t previous = uselocale(comma);
    // Both texts are parsed before any EXPECT, so that the test framework itself never runs under
    // the borrowed locale.
    std::optional<double> point = parseNumber("1.25"), decimalComma = parseNumber("1,25");
    // The old locale goes back first, because freeing one that the thread still uses is undefined.
    uselocale(previous);
    freelocale(comma);
    EXPECT_EQ(point, 1.25);
    EXPECT_EQ(decimalComma, std::nullopt);
}

TEST(Conversions, TointTakesTheNearestWholeNumberHalvesUp) {
    EXPECT_EQ(toint(2.5), 3);
    // Halves go up, not away from zero: -2.5 + 0.5 is -2, where std::round would give -3.
    EXPECT_EQ(toint(-2.5), -2);
    EXPECT_EQ(toint("3.49"), 3);
    EXPECT_EQ(toint("x"), 0);
    // Values beyond int64_t stop at its limits; a bare cast of such a double would be undefined.
    EXPECT_EQ(toint(1e300), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(toint(-1e300), std::numeric_limits<int64_t>::min());
}

TEST(Conversions, ToboolTotableIsset) {
    EXPECT_FALSE(tobool(nullptr));
    EXPECT_FALSE(tobool(false));
    // Zero and the empty string count as true; of the values tried here, null and false alone are
    // false.
    EXPECT_TRUE(tobool(0));
    EXPECT_TRUE(tobool(""));
    EXPECT_TRUE(tobool(true));

    Value map = {{"a", 1}};
    EXPECT_EQ(totable(map), map);
    EXPECT_EQ(totable(Value::array({1, 2})), Value::array({1, 2}));
    // Anything that is neither a map nor a list becomes an empty map, not null.
    EXPECT_EQ(totable(5), Value::object());
    EXPECT_EQ(totable(nullptr), Value::object());

    Value m = {{"a", 1}, {"n", nullptr}, {"1", "one"}};
    EXPECT_TRUE(isset(m, "a"));
    EXPECT_FALSE(isset(m, "b"));
    EXPECT_FALSE(isset(m, "n"));
    // The number 1 finds the text key "1" in a map.
    EXPECT_TRUE(isset(m, 1));
    Value list = {10, nullptr, 30};
    // List positions count from 1, so 1 is the value 10, 2 is the null and counts as not set, and
    // 3 is 30. Positions 0, 4 and 1.5 name no item.
    EXPECT_TRUE(isset(list, 1));
    EXPECT_FALSE(isset(list, 2));
    EXPECT_TRUE(isset(list, 3));
    EXPECT_FALSE(isset(list, 4));
    EXPECT_FALSE(isset(list, 0));
    EXPECT_FALSE(isset(list, 1.5));
    EXPECT_FALSE(isset(5, "a"));
}

TEST(Geometry, WorldRectUsesOwnAndParentScaleAndTheAnchorSides) {
    auto parent = engine::Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    auto child = engine::Node::create();
    child->setContentSize(engine::Size(20, 10));
    child->setPosition(10, 10); // world (120, 120)
    child->setScale(1.5f);      // 3 with the parent: 60 x 30
    parent->addChild(child);

    // With the left-bottom corner at the anchor the rectangle starts at (120, 120); centred it
    // starts at 120 - 30 = 90 and 120 - 15 = 105. Each axis is judged by itself, and an anchor
    // other than 0 or 1 counts as the centre: (0.3, 0.8) gives the same rectangle as (0.5, 0.5),
    // not the exact 102 and 96.
    struct Case {
        engine::Vec2 anchor;
        engine::Rect rect;
    } cases[] = {{{0.5f, 0.5f}, {90, 105, 60, 30}},
                 {{0, 0}, {120, 120, 60, 30}},
                 {{1, 1}, {60, 90, 60, 30}},
                 {{0, 1}, {120, 90, 60, 30}},
                 {{0.3f, 0.8f}, {90, 105, 60, 30}}};
    for (auto& c : cases) {
        child->setAnchorPoint(c.anchor);
        EXPECT_EQ(getWorldRect(*child), c.rect) << c.anchor.x << "," << c.anchor.y;
    }

    // The grandparent's scale moves the point but does not size the rectangle.
    auto root = engine::Node::create();
    root->setScale(10);
    root->addChild(parent);
    child->setAnchorPoint({0, 0});
    // The point goes from 120 to 1200 under the root's scale of 10, but the size stays 20 * 1.5 *
    // 2 = 60 by 30.
    EXPECT_EQ(getWorldRect(*child), engine::Rect(1200, 1200, 60, 30));

    auto alone = engine::Node::create();
    alone->setContentSize(engine::Size(4, 2));
    alone->setPosition(5, 5);
    alone->setAnchorPoint({0.5f, 0.5f});
    // Without a parent the node's own values are enough: 5 - 2 = 3 and 5 - 1 = 4.
    EXPECT_EQ(getWorldRect(*alone), engine::Rect(3, 4, 4, 2));
}

} // namespace
