// The markup parser: runs, attributes and inheritance, line feeds, and forgiving handling of bad markup.
#include "src/framework/xml/XMLDecode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<Value> parse(const std::string& s) {
    return XMLDecode::decodexml(s).items();
}

std::string text(const Value& r) {
    return r.contains("text") ? r["text"].get<std::string>() : "<none>";
}
bool lf(const Value& r) {
    return r.value("linefeed", false);
}
Value rgb(int r, int g, int b) {
    return Value::array({r, g, b});
}

// Every record's text, with a "|" before each one that starts a new line.
std::string shape(const std::vector<Value>& recs) {
    std::string s;
    for (auto& r : recs)
        s += (lf(r) ? "|" : "") + std::string("[") + text(r) + "]";
    return s;
}

} // namespace

TEST(XMLDecode, PlainTextWithoutTagsIsOneRecordWithoutId) {
    for (std::string s : {"hello", "x > y", "a < b", "<<<", ">>"}) {
        auto r = parse(s);
        ASSERT_EQ(r.size(), 1u) << s;
        EXPECT_EQ(text(r[0]), s);
        EXPECT_FALSE(r[0].contains("id_")) << s;
    }
}

TEST(XMLDecode, SpanRunAfterPlainRun) {
    auto r = parse("名字中不能出现<span class=red> = , / , \\ , % </span>");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(text(r[0]), "名字中不能出现");
    EXPECT_EQ(r[0]["id_"], -1);
    EXPECT_EQ(text(r[1]), " = , / , \\ , % ");
    EXPECT_EQ(r[1]["class"], "red");
    EXPECT_GT(r[1]["id_"].get<long long>(), 0);
}

TEST(XMLDecode, NestedSpansInheritAndOverride) {
    auto r = parse("<span color=ff0000 size=24>a<span color=00ff00>b</span>c</span>");
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(shape(r), "[a][b][c]");
    EXPECT_EQ(r[0]["color"], rgb(255, 0, 0));
    EXPECT_EQ(r[1]["color"], rgb(0, 255, 0));
    EXPECT_EQ(r[2]["color"], rgb(255, 0, 0));
    for (auto& rec : r)
        EXPECT_EQ(rec["size"], 24);
    // The inner element has an id of its own, the outer run after it keeps the outer id.
    EXPECT_NE(r[1]["id_"], r[0]["id_"]);
    EXPECT_EQ(r[2]["id_"], r[0]["id_"]);
}

TEST(XMLDecode, AttributeConversions) {
    struct Case {
        std::string markup;
        std::string key;
        Value expected; // null: absent
    };
    const std::vector<Case> cases = {
        {"<span size=30>x</span>", "size", 30},
        {"<span size=big>x</span>", "size", nullptr},
        {"<p align=2>x</p>", "align", 2},
        {"<span color='ff'>x</span>", "color", rgb(255, 0, 0)},
        {"<span color=\"0\">x</span>", "color", rgb(0, 0, 0)},
        {"<span color=11223344>x</span>", "color", rgb(0x11, 0x22, 0x33)},
        {"<span name=\"Droid\">x</span>", "name", "Droid"},
        {"<span foo=b'a\"r>x</span>", "foo", "bar"},
        {"<span class=>x</span>", "class", nullptr},
        {"<span =v>x</span>", "", nullptr},
        {"<img src=a.png imgtype=0>x", "imgtype", 0},
        // The record's own fields cannot be set from markup.
        {"<span linefeed=true>x</span>", "linefeed", nullptr},
    };
    for (auto& c : cases) {
        auto r = parse(c.markup);
        ASSERT_EQ(r.size(), 1u) << c.markup;
        EXPECT_EQ(text(r[0]), "x") << c.markup;
        if (c.expected.is_null())
            EXPECT_FALSE(r[0].contains(c.key)) << c.markup;
        else
            EXPECT_EQ(r[0][c.key], c.expected) << c.markup;
    }
}

TEST(XMLDecode, SelfClosingPicturesBothWays) {
    for (std::string s :
         {"<img src=public_icon_diamond_01.png />100", "<img src='public_icon_diamond_01.png'/>100"}) {
        auto r = parse(s);
        ASSERT_EQ(r.size(), 2u) << s;
        EXPECT_FALSE(r[0].contains("text")) << s;
        EXPECT_EQ(r[0]["src"], "public_icon_diamond_01.png") << s;
        EXPECT_EQ(text(r[1]), "100") << s;
        EXPECT_FALSE(r[1].contains("src")) << s;
        EXPECT_EQ(r[1]["id_"], -1) << s;
    }
}

TEST(XMLDecode, OpenImgMakesFollowingRunAPictureUntilEventCloses) {
    auto r = parse("<img src=x.png>y</event>z");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(text(r[0]), "y");
    EXPECT_EQ(r[0]["src"], "x.png");
    EXPECT_EQ(text(r[1]), "z");
    EXPECT_FALSE(r[1].contains("src"));
    // "</img>" is no tag of its own: it shows as text and closes nothing.
    auto s = parse("<img src=x.png>y</img>");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(text(s[0]), "y</img>");
    EXPECT_EQ(s[0]["src"], "x.png");
}

TEST(XMLDecode, ParagraphBreaksBeforeAndAfter) {
    auto r = parse("<p align=2>abc</p>def");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(shape(r), "|[abc]|[def]");
    EXPECT_EQ(r[0]["align"], 2);
    EXPECT_FALSE(r[1].contains("align"));
    // Only the first run of a paragraph takes its line feed, also through a nested tag.
    EXPECT_EQ(shape(parse("<p><span color=ff0000>a</span>b</p>")), "|[a][b]");
    // What follows a paragraph starts a new line also when it is a picture; the run after it does not.
    EXPECT_EQ(shape(parse("<p>a</p><img src=x.png />b")), "|[a]|[<none>][b]");
    // The pending break of a closed paragraph does not outlive the parse.
    parse("<p>x</p>");
    EXPECT_EQ(shape(parse("y")), "[y]");
}

TEST(XMLDecode, LineFeeds) {
    struct Case {
        std::string markup, expected;
    };
    const std::vector<Case> cases = {
        {"a\n\n\nb", "[a]|[b]"},
        {"A。\n \n<span class=green_32>B</span>", "[A。]|[ ]|[][B]"},
        {"\nx", "|[x]"},
        {"x\n", "[x]|[]"},
        {"\n", "|[]"},
        {"<span>a\nb</span>c", "[a]|[b][c]"},
        {"<span color=ff0000>a\nb</span>", "[a]|[b]"},
    };
    for (auto& c : cases)
        EXPECT_EQ(shape(parse(c.markup)), c.expected) << c.markup;
    // The blank-line case: the B run is its own record with the class, after the empty line-start.
    auto r = parse("A。\n \n<span class=green_32>B</span>");
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0]["id_"], -1);
    EXPECT_EQ(r[3]["class"], "green_32");
    // Pieces split off a styled run keep its style.
    auto s = parse("<span color=ff0000>a\nb</span>");
    EXPECT_EQ(s[1]["color"], rgb(255, 0, 0));
}

TEST(XMLDecode, BadMarkupStaysVisible) {
    struct Case {
        std::string markup, expected;
    };
    const std::vector<Case> cases = {
        {"a<b>c", "[a<b>][c]"},
        {"<span color>x</span>", "[<span color>x]"},
        {"<span e=\"a b\">run</span>", "[<span e=\"a b\">run]"},
        {"<span color=ffffff>test</event></span>", "[test]"},
        {"</span>x", "[x]"},
        {"<span>x", "[x]"},
        {"a<<span>b</span>", "[a<][b]"},
        {"a>b<span>c</span>", "[a>b][c]"},
        {"<>x", "[<>x]"},
    };
    for (auto& c : cases)
        EXPECT_EQ(shape(parse(c.markup)), c.expected) << c.markup;
    auto r = parse("<span color=ffffff>test</event></span>");
    EXPECT_EQ(r[0]["color"], rgb(255, 255, 255));
}

TEST(XMLDecode, RunInterruptedByAnErrorElementJoinsItsRecord) {
    auto r = parse("<span class=red>a<q>b</span>");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(text(r[0]), "a<q>b");
    EXPECT_EQ(r[0]["class"], "red");
}

TEST(XMLDecode, EventCarriesItsLinkAndIdsKeepGrowing) {
    auto first = parse("<event e=buy>Buy</event>");
    auto second = parse("<event e=buy>Buy</event>");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]["e"], "buy");
    EXPECT_GT(second[0]["id_"].get<long long>(), first[0]["id_"].get<long long>());
}
