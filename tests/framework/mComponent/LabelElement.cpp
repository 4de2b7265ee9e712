// The rich-text label: line breaking by display width, CJK cuts, pictures, alignment, leading,
// anchors, styles, links and the coalesced deferred layout; and the scrolling text area.
#include "src/framework/mComponent/LabelElement.h"

#include "common/FrameworkFixture.h"
#include "engine/render/SpriteFrame.h"
#include "engine/widgets/ImageView.h"
#include "engine/widgets/Text.h"
#include "src/framework/display.h"
#include "src/framework/mComponent/LabelArea.h"

#include <string>
#include <vector>

using namespace engine;
using testing_support::FrameworkTest;

namespace {

struct Item {
    std::string text; // empty for a picture
    Vec2 pos;
    Size size;
};

std::vector<Item> items(const LabelElement::Line& line) {
    std::vector<Item> out;
    for (auto& c : line.getChildren()) {
        if (auto t = std::dynamic_pointer_cast<widgets::Text>(c))
            out.push_back({t->getString(), t->getPosition(), t->getContentSize()});
        else if (std::dynamic_pointer_cast<widgets::ImageView>(c))
            out.push_back({"", c->getPosition(), c->getContentSize()});
    }
    return out;
}

std::string lineText(const LabelElement::Line& line) {
    std::string s;
    for (auto& i : items(line))
        s += i.text;
    return s;
}

class LabelTest : public FrameworkTest {
  protected:
    LabelElementPtr laidOut(const std::string& text, std::optional<float> width = std::nullopt,
                            float size = 24) {
        auto l = display::newRichText(text, size);
        if (width) l->setDimentWidth(*width);
        l->updataViewRightNow();
        return l;
    }
    // Items of a line sit side by side from x = 0 and the line is never wider than the width
    // (a single item too wide for any line is allowed to stick out).
    void expectPacked(const LabelElement& l, float width) {
        for (auto& line : l.lines()) {
            float x = 0;
            auto its = items(*line);
            for (auto& i : its) {
                EXPECT_FLOAT_EQ(i.pos.x, x) << "item " << i.text;
                x += i.size.width;
            }
            EXPECT_FLOAT_EQ(line->currentWidth, x);
            if (its.size() > 1) {
                EXPECT_LE(line->currentWidth, width) << lineText(*line);
            }
        }
    }
};

} // namespace

TEST_F(LabelTest, LatinRunBreaksWithinTheWidthAndLosesNothing) {
    for (std::string run :
         {std::string(30, 'M'), std::string(30, 'i'), std::string("The quick brown fox jumps over it")}) {
        auto l = laidOut(run, 300);
        std::string all;
        for (auto& line : l->lines())
            all += lineText(*line);
        EXPECT_EQ(all, run);
        expectPacked(*l, 300);
        EXPECT_FLOAT_EQ(l->getSize().width, 300);
    }
    // Thirty capitals do not fit 300 points at 24: the first line is cut, and shortened below the
    // estimated 25 units because the rendered head is wider than the estimate.
    auto wide = laidOut(std::string(30, 'M'), 300);
    ASSERT_GE(wide->lines().size(), 2u);
    EXPECT_LT(lineText(*wide->lines()[0]).size(), 25u);
    // Thin letters: the head of 25 leaves room, so the rest follows on the same line.
    auto thin = laidOut(std::string(30, 'i'), 300);
    ASSERT_EQ(thin->lines().size(), 1u);
    auto its = items(*thin->lines()[0]);
    ASSERT_EQ(its.size(), 2u);
    EXPECT_EQ(its[0].text, std::string(25, 'i'));
    EXPECT_EQ(its[1].text, std::string(5, 'i'));
}

TEST_F(LabelTest, CjkTextIsCutBetweenCharactersOnly) {
    const std::string han = "春眠不覚暁処処聞啼鳥夜来風雨声花落知多少";
    auto l = laidOut(han + "ひらがなカタカナ", 300);
    std::string all;
    for (auto& line : l->lines()) {
        std::string t = lineText(*line);
        // Every cut piece is whole UTF-8: a count of characters times three bytes.
        EXPECT_EQ(t.size() % 3, 0u) << t;
        all += t;
    }
    EXPECT_EQ(all, han + "ひらがなカタカナ");
    EXPECT_GE(l->lines().size(), 2u);
    expectPacked(*l, 300);
    // An odd cut position (25 units) falls inside the 13th character: the first piece has 12.
    auto first = items(*l->lines()[0]);
    ASSERT_FALSE(first.empty());
    EXPECT_LE(first[0].text.size(), 12u * 3);
}

TEST_F(LabelTest, LineFeedsParagraphsAndAlignment) {
    auto l = display::newRichText("ab<p align=2>right</p>mid");
    l->setDimentWidth(400);
    l->setHorType(ALIGN_CENTER);
    l->updataViewRightNow();
    ASSERT_EQ(l->lines().size(), 3u);
    auto& L = l->lines();
    EXPECT_EQ(lineText(*L[0]), "ab");
    EXPECT_EQ(lineText(*L[1]), "right");
    EXPECT_EQ(lineText(*L[2]), "mid");
    EXPECT_FLOAT_EQ(L[0]->getPositionX(), (400 - L[0]->currentWidth) / 2);
    EXPECT_FLOAT_EQ(L[1]->getPositionX(), 400 - L[1]->currentWidth);
    EXPECT_FLOAT_EQ(L[2]->getPositionX(), (400 - L[2]->currentWidth) / 2);

    // Without a width nothing is aligned and the block is as wide as its first line.
    auto free = display::newRichText("ab\nmuch longer line");
    free->setHorType(ALIGN_RIGHT);
    free->updataViewRightNow();
    ASSERT_EQ(free->lines().size(), 2u);
    for (auto& line : free->lines())
        EXPECT_FLOAT_EQ(line->getPositionX(), 0);
    EXPECT_FLOAT_EQ(free->getSize().width, free->lines()[0]->currentWidth);
}

TEST_F(LabelTest, TrailingLineFeedGivesAnEmptyLine) {
    auto l = laidOut("ab\n<p>cd</p>");
    ASSERT_EQ(l->lines().size(), 3u);
    EXPECT_EQ(lineText(*l->lines()[1]), "");
    EXPECT_EQ(lineText(*l->lines()[2]), "cd");
}

TEST_F(LabelTest, LinesStackBottomUpWithLeading) {
    auto l = display::newRichText("one\ntwo\nthree");
    l->setLeading(5);
    l->updataViewRightNow();
    ASSERT_EQ(l->lines().size(), 3u);
    auto& L = l->lines();
    float h0 = L[0]->currentHeight, h1 = L[1]->currentHeight, h2 = L[2]->currentHeight;
    EXPECT_GT(h0, 0);
    EXPECT_FLOAT_EQ(L[2]->getPositionY(), 0);
    EXPECT_FLOAT_EQ(L[1]->getPositionY(), h2 + 5);
    EXPECT_FLOAT_EQ(L[0]->getPositionY(), h2 + h1 + 10);
    EXPECT_FLOAT_EQ(l->getSize().height, h0 + h1 + h2 + 15);
}

TEST_F(LabelTest, AnchorPlacesTheBlock) {
    auto l = laidOut("anchor me");
    Size s = l->getSize();
    struct Case {
        Vec2 anchor, expected;
    };
    for (auto c : {Case{ANCHOR_CENTER, {-s.width / 2, -s.height / 2}}, Case{ANCHOR_BOTTOM_LEFT, {0, 0}},
                   Case{ANCHOR_TOP_RIGHT, {-s.width, -s.height}}, Case{Vec2(0.3f, 0.7f), {0, 0}}}) {
        l->setAnchorPoint(c.anchor);
        EXPECT_FLOAT_EQ(l->container()->getPositionX(), c.expected.x);
        EXPECT_FLOAT_EQ(l->container()->getPositionY(), c.expected.y);
        // The node's own anchor never moves from the bottom-left.
        EXPECT_FLOAT_EQ(l->getAnchorPoint().x, 0);
    }
}

TEST_F(LabelTest, PicturesSitCentredOnTheLineAndBreakWhenTooWide) {
    auto frame = SpriteFrame::fromTexture(Texture::solid(40, 16, Color4B(255, 0, 0, 255)));
    display::getFrameCache().addSpriteFrame(frame, "test_pic.png");
    auto l = laidOut("<img src=test_pic.png />x", 300);
    ASSERT_EQ(l->lines().size(), 1u);
    auto its = items(*l->lines()[0]);
    ASSERT_EQ(its.size(), 2u);
    EXPECT_EQ(its[0].text, "");
    EXPECT_FLOAT_EQ(its[0].pos.x, 0);
    EXPECT_FLOAT_EQ(its[0].pos.y, 4); // (24 - 16) / 2
    EXPECT_FLOAT_EQ(its[1].pos.x, 40);
    EXPECT_GE(l->lines()[0]->currentHeight, 24);
    // A picture that does not fit the rest of the line starts the next one.
    auto wrap = laidOut("abcd<img src=test_pic.png />", 80);
    ASSERT_EQ(wrap->lines().size(), 2u);
    EXPECT_EQ(lineText(*wrap->lines()[0]), "abcd");
    EXPECT_EQ(items(*wrap->lines()[1]).size(), 1u);
    EXPECT_EQ(items(*wrap->lines()[1])[0].text, "");
}

TEST_F(LabelTest, DegenerateWidthsStillTerminate) {
    // Narrower than one character, and text after a picture wider than the line.
    auto frame = SpriteFrame::fromTexture(Texture::solid(200, 20, Color4B(0, 0, 255, 255)));
    display::getFrameCache().addSpriteFrame(frame, "wide_pic.png");
    for (float w : {1.0f, 5.0f, 0.0f}) {
        auto l = laidOut("漢字abc", w);
        std::string all;
        for (auto& line : l->lines())
            all += lineText(*line);
        EXPECT_EQ(all, "漢字abc") << w;
    }
    auto l = laidOut("<img src=wide_pic.png />after the picture", 100);
    std::string all;
    for (auto& line : l->lines())
        all += lineText(*line);
    EXPECT_EQ(all, "after the picture");
    // A size of 0 in the markup falls back to the label's size rather than dividing by it.
    auto z = laidOut("<span size=0>zero size run that is long</span>", 100);
    EXPECT_GE(z->lines().size(), 2u);
}

TEST_F(LabelTest, WildNumbersInTheMarkupLayOutLikeTheirNearestSense) {
    auto frame = SpriteFrame::fromTexture(Texture::solid(20, 20, Color4B(0, 255, 0, 255)));
    display::getFrameCache().addSpriteFrame(frame, "dot_pic.png");
    // A size far below one point is drawn at one point: breaking a long run of it at a narrow width
    // once counted its steps past int's range and never ended.
    for (const char* size : {"1e-30", "1e-44", "0.001"}) {
        const std::string run = "abcdefghij klmnop 漢字かな";
        auto l = laidOut(std::string("<span size=") + size + ">" + run + "</span>", 3);
        std::string all;
        for (auto& line : l->lines())
            all += lineText(*line);
        EXPECT_EQ(all, run) << size;
    }
    // An alignment or picture kind beyond any code saturates instead of overflowing: the line stays
    // left-aligned and the picture is still a sprite frame.
    auto l = laidOut("<span align=1e300>left</span><img src=dot_pic.png imgtype=1e300 />", 300);
    ASSERT_EQ(l->lines().size(), 1u);
    EXPECT_FLOAT_EQ(l->lines()[0]->getPositionX(), 0);
    auto its = items(*l->lines()[0]);
    ASSERT_EQ(its.size(), 2u);
    EXPECT_EQ(its[0].text, "left");
    EXPECT_FLOAT_EQ(its[1].size.width, 20);
}

TEST_F(LabelTest, StylesColoursAndMissingClasses) {
    StyleSet styles{{"big", {std::nullopt, 40.0f, Color3B(0, 200, 0)}}};
    auto l = display::newRichText("<span class=big color=ff0000>a</span><span color=0000ff size=12>b</span>"
                                  "<span class=nosuch>c</span>",
                                  20, Color3B(1, 2, 3), styles);
    std::vector<std::string> logged;
    DEBUG_TAG = true;
    setConsoleSink([&](const std::string& line) { logged.push_back(line); });
    l->updataViewRightNow();
    auto its = l->lines()[0]->getChildren();
    ASSERT_EQ(its.size(), 3u);
    auto a = std::dynamic_pointer_cast<widgets::Text>(its[0]);
    auto b = std::dynamic_pointer_cast<widgets::Text>(its[1]);
    auto c = std::dynamic_pointer_cast<widgets::Text>(its[2]);
    // A class wins over the run's own attributes.
    EXPECT_FLOAT_EQ(a->getFontSize(), 40);
    EXPECT_EQ(a->getTextColor(), Color4B(0, 200, 0, 255));
    EXPECT_FLOAT_EQ(b->getFontSize(), 12);
    EXPECT_EQ(b->getTextColor(), Color4B(0, 0, 255, 255));
    EXPECT_FLOAT_EQ(c->getFontSize(), 20);
    EXPECT_EQ(c->getTextColor(), Color4B(1, 2, 3, 255));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "class:<LabelElement> can not find style by key:nosuch");
}

TEST_F(LabelTest, AStyleClassFarLargerThanTheLabelBreaksByItsOwnSize) {
    // A 48-point class in a 24-point label: lines are cut by what the run really measures.
    const std::string run = "The quick brown fox jumps over it";
    StyleSet styles{{"huge", {std::nullopt, 48.0f, std::nullopt}}};
    auto l = display::newRichText("<span class=huge>" + run + "</span>", 24, Color3B(0, 0, 0), styles);
    l->setDimentWidth(300);
    l->updataViewRightNow();
    std::string all;
    for (auto& line : l->lines())
        all += lineText(*line);
    EXPECT_EQ(all, run);
    expectPacked(*l, 300);
    ASSERT_GE(l->lines().size(), 2u);
    EXPECT_LE(l->lines().size(), 6u);
    for (size_t i = 0; i + 1 < l->lines().size(); ++i)
        EXPECT_GE(lineText(*l->lines()[i]).size(), 6u) << "line " << i << " is not filled";
}

TEST_F(LabelTest, ChangesInOneFrameCostOneLayoutNextFrame) {
    auto l = display::newRichText("first");
    l->setDimentWidth(300);
    l->setLeading(4);
    l->setString("second");
    EXPECT_EQ(l->layoutCount(), 0);
    app.step();
    EXPECT_EQ(l->layoutCount(), 1);
    EXPECT_FALSE(l->isDirty());
    app.step(3);
    EXPECT_EQ(l->layoutCount(), 1);
    // Unchanged values mark nothing; the layout at once cancels the deferred one.
    l->setString("second");
    l->setLeading(4);
    EXPECT_FALSE(l->isDirty());
    l->setFontColor(Color3B(9, 9, 9));
    l->updataViewRightNow();
    EXPECT_EQ(l->layoutCount(), 2);
    app.step(2);
    EXPECT_EQ(l->layoutCount(), 2);
    // A label that never got a text stays empty at 0 x 0.
    auto empty = display::newRichText();
    empty->setString(std::nullopt);
    app.step();
    EXPECT_FLOAT_EQ(empty->getSize().width, 0);
    EXPECT_FLOAT_EQ(empty->getSize().height, 0);
}

TEST_F(LabelTest, DestroyedLabelsPendingLayoutDoesNotRun) {
    std::weak_ptr<LabelElement> weak;
    {
        auto l = display::newRichText("gone before the next frame");
        weak = l;
        EXPECT_TRUE(l->isDirty());
    }
    EXPECT_TRUE(weak.expired());
    app.step(2); // would touch freed memory (caught by the sanitizers) if it ran
}

TEST_F(LabelTest, LinkReportsEveryTouchPhase) {
    auto scene = display::newScene("Links");
    app.show(scene);
    auto l = display::newRichText("go <event e=shop>SHOP</event> now", 30);
    l->setAnchorPoint(ANCHOR_BOTTOM_LEFT);
    l->setPosition(100, 400);
    scene->addChild(l);
    std::vector<std::pair<std::string, int>> got;
    l->addLinkEventListener([&](const std::string& e, int phase) { got.push_back({e, phase}); });
    l->updataViewRightNow();
    auto its = items(*l->lines()[0]);
    ASSERT_EQ(its.size(), 3u);
    float x = 100 + its[1].pos.x + its[1].size.width / 2, y = 400 + its[1].size.height / 2;
    app.touchDown(x, y);
    app.touchMove(x + 1, y);
    app.touchUp(x + 1, y);
    std::vector<std::pair<std::string, int>> want = {{"shop", 0}, {"shop", 1}, {"shop", 2}};
    EXPECT_EQ(got, want);
    got.clear();
    app.tap(100 + its[0].size.width / 2, y); // plain text is no link
    EXPECT_TRUE(got.empty());
}

TEST_F(LabelTest, TextAreaScrollsTallTextAndAlignsShortText) {
    std::string tall;
    for (int i = 0; i < 30; ++i)
        tall += "line " + std::to_string(i) + "\n";
    auto area = display::newTextArea(tall, Size(500, 400), 24);
    area->updataViewRightNow();
    ASSERT_NE(area->label(), nullptr);
    float h = area->label()->getSize().height;
    ASSERT_GT(h, 400);
    EXPECT_TRUE(area->isBounceEnabled());
    EXPECT_FLOAT_EQ(area->getInnerContainerSize().height, h);
    EXPECT_FLOAT_EQ(area->getInnerContainerPosition().y, 400 - h); // opens at the top
    EXPECT_FLOAT_EQ(area->label()->getPositionY(), 0);

    auto shortArea = display::newTextArea("short", Size(500, 400), 24);
    shortArea->setVerType(ALIGN_TOP);
    shortArea->updataViewRightNow();
    float sh = shortArea->label()->getSize().height;
    EXPECT_FALSE(shortArea->isBounceEnabled());
    EXPECT_FLOAT_EQ(shortArea->label()->getPositionY(), 400 - sh);
    EXPECT_FLOAT_EQ(shortArea->label()->getSize().width, 500); // lines break at the area's width
    shortArea->setVerType(ALIGN_CENTER);
    shortArea->updataViewRightNow();
    EXPECT_FLOAT_EQ(shortArea->label()->getPositionY(), (400 - sh) / 2);
    // Later changes reach the inner label.
    shortArea->setFontSize(30);
    shortArea->setLeading(2);
    app.step();
    EXPECT_FLOAT_EQ(shortArea->label()->_fontSize, 30);
    EXPECT_FLOAT_EQ(shortArea->label()->_leading, 2);
    sh = shortArea->label()->getSize().height;
    shortArea->setVerType(ALIGN_BOTTOM);
    shortArea->autoHeight();
    EXPECT_FLOAT_EQ(shortArea->label()->getPositionY(), 0);
}

TEST_F(LabelTest, DrawsStyledCjkTextAndPictures) {
    auto scene = display::newScene("Rich");
    app.show(scene);
    display::getFrameCache().addSpriteFramesWithFile("res/images/tips.plist");
    auto l =
        display::newRichText("<p align=0><span size=36 color=ffd040>リッチテキスト</span></p>"
                             "普通の文字と<span color=ff4040>赤い文字</span>、"
                             "<event e=link><span color=60c0ff>リンク</span></event>と絵"
                             "<img src=tips_closebutton_1.png />。\n"
                             "中文也可以显示：<span class=green>绿色</span> and Latin text mixed in one line "
                             "that wraps at the label's width.",
                             28);
    l->setStyle(StyleSet{{"green", {std::nullopt, std::nullopt, Color3B(0x60, 0xe3, 0x34)}}});
    l->setDimentWidth(560);
    l->setLeading(6);
    l->setPosition(320, 480);
    scene->addChild(l);
    app.step(2);
    EXPECT_FALSE(l->isDirty());
    EXPECT_TRUE(app.screenshot(::testing::TempDir() + "richtext_960.png"));
    // The block is centred on the position, every line within the width.
    EXPECT_FLOAT_EQ(l->container()->getPositionX(), -280);
    for (auto& line : l->lines())
        EXPECT_LE(line->currentWidth, 560);
    // The yellow title run is drawn in its colour near the top of the block.
    auto frame = app.director().getRenderer()->readPixels();
    // A paragraph at the very start closes an empty first line: the title is on the second.
    EXPECT_FLOAT_EQ(l->lines().at(0)->currentHeight, 0);
    auto& top = l->lines().at(1);
    Vec2 o = top->convertToWorldSpace(Vec2(0, 0));
    bool yellow = false;
    for (int x = int(o.x); x < int(o.x + top->currentWidth); ++x)
        for (int y = int(o.y); y < int(o.y + top->currentHeight); ++y)
            yellow = yellow || testing_support::near(frame.at(x, y), Color4B(0xff, 0xd0, 0x40, 255), 40);
    EXPECT_TRUE(yellow);
}
