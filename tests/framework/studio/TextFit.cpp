// Fitting texts into frames: each anchor keeps its point, only the side that lacks room shrinks
// the text, and a text that fits again is shown at full size.
#include "src/framework/studio/TextFit.h"
#include "common/FrameworkFixture.h"
#include "src/framework/display.h"

using namespace engine;
using testing_support::FrameworkTest;

TEST_F(FrameworkTest, TextsShrinkAroundTheirAnchorToFitAndGrowBackWhenShort) {
    struct Case {
        float anchorX, x, left, right, scale;
    };
    // A text 200 wide; the room on each side of its anchor decides.
    const Case cases[] = {
        {1, 300, 200, 310, 0.5f},    // right-aligned: 100 to its left
        {0, 100, 0, 200, 0.5f},      // left-aligned: 100 to its right
        {0.5f, 300, 250, 400, 0.5f}, // centred: the tighter side (50) wins
        {1, 300, 0, 300, 1},         // room enough: full size, never larger
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anchorX);
        auto text = Node::create();
        text->setContentSize(Size(200, 30));
        text->setAnchorPoint(Vec2(c.anchorX, 0.5f));
        text->setPosition(c.x, 50);
        text->setScale(0.3f); // an earlier, longer text
        TextFit::fitBetween(*text, c.left, c.right);
        EXPECT_FLOAT_EQ(text->getScale(), c.scale);
        EXPECT_EQ(text->getPosition(), Vec2(c.x, 50)) << "the anchor point stays";
    }
}

TEST_F(FrameworkTest, AFrameAndANeighbourBoundTheTextInItsParentsSpace) {
    auto panel = Node::create();
    panel->setPosition(40, 0);
    auto plate = Node::create();
    plate->setContentSize(Size(300, 60));
    plate->setAnchorPoint(Vec2(0.5f, 0.5f));
    plate->setPosition(200, 100); // spans 50 to 350 in the panel
    auto caption = Node::create();
    caption->setContentSize(Size(100, 30));
    caption->setAnchorPoint(Vec2(0.5f, 0.5f));
    caption->setPosition(120, 100); // ends at 170
    auto text = Node::create();
    text->setContentSize(Size(400, 30));
    text->setAnchorPoint(Vec2(1, 0.5f));
    text->setPosition(330, 100);
    for (auto& n : {plate, caption, text})
        panel->addChild(n);
    TextFit::fitInFrame(*text, *plate, caption.get());
    EXPECT_FLOAT_EQ(text->getScale(), (330 - 170 - TextFit::NEIGHBOUR_GAP) / 400.f);
    TextFit::fitInFrame(*text, *plate);
    EXPECT_FLOAT_EQ(text->getScale(), (330 - 50 - TextFit::FRAME_MARGIN) / 400.f);
    // Looked up by name; a missing frame leaves the text alone.
    plate->setName("plate");
    caption->setName("caption");
    TextFit::fitInNamedFrame(*text, *panel, "plate", "caption");
    EXPECT_FLOAT_EQ(text->getScale(), (330 - 170 - TextFit::NEIGHBOUR_GAP) / 400.f);
    text->setScale(1);
    TextFit::fitInNamedFrame(*text, *panel, "nothing");
    EXPECT_FLOAT_EQ(text->getScale(), 1);
}
