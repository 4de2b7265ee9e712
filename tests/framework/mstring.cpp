// Text functions: widths and cuts of mixed Latin and CJK text, colours, splitting, escaping, encoding.
#include "src/framework/mstring.h"

#include <gtest/gtest.h>

namespace {

// Checks text helpers on input that mixes one-byte Latin letters with multi-byte characters, where
// bytes, characters and display columns all differ. Most tests walk a table of inputs and expected
// results, with broken or empty input next to ordinary text. Escaping and form encoding are also
// run backwards, to show that the pair restores the original.
const std::string CJK = "中"; // three bytes, two wide

// A multi-byte character counts as two columns whatever its length, so "ab" and one CJK character
// make 1 + 1 + 2 = 4 columns but 3 characters. A six-byte lead takes its five followers along as
// one character, which leaves "x" as the second.
TEST(Mstring, WidthsAndCharacterCounts) {
    struct Case {
        std::string text;
        int width, chars;
    } cases[] = {{"ab" + CJK, 4, 3},         {"", 0, 0},
                 {"\x80\xbf", 2, 2},  // stray continuation bytes are one-byte characters
                 {"a\xe4\xb8", 3, 2}, // a cut-short last character still counts
                 {"\xf0\x9f\x98\x80", 2, 1}, {"\xfc\x80\x80\x80\x80\x80x", 3, 2}};
    for (auto& c : cases) {
        EXPECT_EQ(mlen(c.text), c.width) << c.text;
        EXPECT_EQ(utf8len(c.text), c.chars) << c.text;
    }
}

// A wide character is not cut in half: at 3 the CJK character would end at column 4, so it moves
// whole to the rest. A position past the full width, such as 5 for a text 4 wide, gives a single
// space and an empty rest. Zero and negative positions leave everything in the rest.
TEST(Mstring, SplitDisplayStringCutsByWidth) {
    const std::string text = "ab" + CJK;
    struct Case {
        std::string str;
        int pos;
        std::string head, rest;
    } cases[] = {{text, 3, "ab", CJK}, {text, 4, text, ""},           {text, 5, " ", ""},
                 {text, 2, "ab", CJK}, {text, 1, "a", "b" + CJK},     {text, 0, "", text},
                 {text, -3, "", text}, {CJK + CJK, 1, "", CJK + CJK}, {CJK + CJK, 2, CJK, CJK},
                 {"", 1, " ", ""}};
    for (auto& c : cases) {
        auto [head, rest] = splitDisplayString(c.str, c.pos);
        EXPECT_EQ(head, c.head) << c.str << " @" << c.pos;
        EXPECT_EQ(rest, c.rest) << c.str << " @" << c.pos;
    }
}

TEST(Mstring, FindnmbAndMcolor) {
    // The dashes separate the numbers and are not read as minus signs; leading zeros are dropped.
    EXPECT_EQ(findnmb("2015-03-07 09:05"), (std::vector<double>{2015, 3, 7, 9, 5}));
    EXPECT_TRUE(findnmb("no digits").empty());
    EXPECT_EQ(findnmb("x007y"), (std::vector<double>{7}));

    EXPECT_EQ(mcolor("fa493c"), engine::Color3B(250, 73, 60));
    // Digits after the sixth are ignored, so the trailing 99 changes nothing.
    EXPECT_EQ(mcolor("FA493C99"), engine::Color3B(250, 73, 60));
    // Missing pairs count as zero, so "ff" sets red alone.
    EXPECT_EQ(mcolor("ff"), engine::Color3B(255, 0, 0));
    EXPECT_EQ(mcolor("0"), engine::Color3B(0, 0, 0));
    EXPECT_EQ(mcolor(""), engine::Color3B(0, 0, 0));
}

TEST(Mstring, SplitKeepsEmptyPieces) {
    using V = std::vector<std::string>;
    EXPECT_EQ(mstring::split("a,,b", ","), (V{"a", "", "b"}));
    EXPECT_EQ(mstring::split("a,b,", ","), (V{"a", "b", ""}));
    // An empty text still yields one piece, the empty one.
    EXPECT_EQ(mstring::split("", ","), (V{""}));
    EXPECT_EQ(mstring::split("a::b", "::"), (V{"a", "b"}));
    EXPECT_EQ(mstring::split("a.b", "."), (V{"a", "b"})); // a literal delimiter, not a pattern
    // An empty delimiter gives no value at all, not an empty list.
    EXPECT_FALSE(mstring::split("a,b", "").has_value());
}

TEST(Mstring, TrimsAndUcfirst) {
    const std::string s = " \t a b \r\n";
    EXPECT_EQ(mstring::ltrim(s), "a b \r\n");
    EXPECT_EQ(mstring::rtrim(s), " \t a b");
    EXPECT_EQ(mstring::trim(s), "a b");
    EXPECT_EQ(mstring::trim(" \n"), "");
    EXPECT_EQ(ucfirst("abc"), "Abc");
    EXPECT_EQ(ucfirst("1a"), "1a");
    EXPECT_EQ(ucfirst(""), "");
    EXPECT_EQ(ucfirst(CJK), CJK);
}

TEST(Mstring, HtmlEscapingIsOnePassBothWays) {
    EXPECT_EQ(htmlspecialchars("a&b \"c\" 'd' <e>"), "a&amp;b &quot;c&quot; &#039;d&#039; &lt;e&gt;");
    EXPECT_EQ(htmlspecialchars("&lt;"), "&amp;lt;");
    // The "&" produced from "&amp;" must not be read again together with "lt;", or the result
    // would be "<".
    EXPECT_EQ(htmlspecialcharsDecode("&amp;lt;"), "&lt;");
    EXPECT_EQ(htmlspecialcharsDecode("&lt;b&gt; &quot;&#039;&amp;"), "<b> \"'&");
    EXPECT_EQ(htmlspecialcharsDecode("&nbsp; &amp &"), "&nbsp; &amp &");
    const std::string mixed = "<a href=\"x\">'&amp;'</a>";
    EXPECT_EQ(htmlspecialcharsDecode(htmlspecialchars(mixed)), mixed);

    EXPECT_EQ(nl2br("a\nb\n"), "a<br />b<br />");
    // The tags and entities added for line feeds, spaces and tabs stay unescaped, while the text's
    // own "<b>" is escaped. A tab becomes four spaces.
    EXPECT_EQ(text2html("\ta <b>\nc"), "&nbsp;&nbsp;&nbsp;&nbsp;a&nbsp;&lt;b&gt;<br />c");
}

TEST(Mstring, FormEncoding) {
    // A line feed is sent as the pair %0D%0A and comes back as a single line feed. A space becomes
    // "+", so a real plus has to be written %2B.
    struct Case {
        std::string plain, encoded;
    } cases[] = {{"a b&c", "a+b%26c"},         {"\n", "%0D%0A"},       {CJK, "%E4%B8%AD"},
                 {"a.b-c_d~", "a.b-c%5Fd%7E"}, {"1+1=2", "1%2B1%3D2"}, {"", ""}};
    for (auto& c : cases) {
        EXPECT_EQ(urlencode(c.plain), c.encoded) << c.plain;
        EXPECT_EQ(urldecode(c.encoded), c.plain) << c.encoded;
    }
    EXPECT_EQ(urldecode("%zz%4"), "%zz%4"); // malformed escapes stay as they are
    EXPECT_EQ(urldecode("%e4%b8%ad"), CJK);
    EXPECT_EQ(urldecode("a%0D%0Ab\r\nc"), "a\nb\nc");
}

} // namespace
