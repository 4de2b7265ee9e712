// The scrolling message: panel height from the text, centred broken lines, the pop-in and fade-out
// timing, and the queue of at most two holders.
#include "src/framework/mComponent/ScrollScreenMsg.h"

#include "common/FrameworkFixture.h"
#include "src/framework/display.h"
#include "src/framework/mComponent/LabelElement.h"

using namespace engine;
using testing_support::FrameworkTest;

namespace {

class MessageTest : public FrameworkTest {
  protected:
    void SetUp() override {
        scene = display::newScene("Messages");
        app.show(scene);
    }
    ScenePtr scene;
};

// Looks only at the direct children of the panel and returns null if none is a label. The layout
// keeps ownership, so the pointer must not outlive the holder.
LabelElement* labelOf(const ScrollScreenMsg& h) {
    for (auto& c : h.uilayout->getChildren())
        if (auto l = std::dynamic_pointer_cast<LabelElement>(c)) return l.get();
    return nullptr;
}

} // namespace

TEST_F(MessageTest, ShortAndLongTexts) {
    auto one = ScrollScreenMsg::build("ok");
    EXPECT_FLOAT_EQ(one->size.height, 88);
    EXPECT_FLOAT_EQ(one->size.width, 640);
    EXPECT_FLOAT_EQ(one->uilayout->getContentSize().height, 88);

    // The text has no spaces, so the line breaking has to work between characters to keep within
    // the width.
    std::string longText;
    for (int i = 0; i < 6; ++i)
        longText += "このメッセージはとても長いので何行かに分かれます。";
    auto many = ScrollScreenMsg::build(longText);
    auto* label = labelOf(*many);
    ASSERT_TRUE(label);
    ASSERT_GE(label->lines().size(), 3u);
    // The panel height follows the broken text plus 30, and the 620 wide label leaves 10 free on
    // either side of the 640 wide panel.
    EXPECT_FLOAT_EQ(many->size.height, label->getSize().height + 30);
    EXPECT_FLOAT_EQ(label->getSize().width, 620);
    for (auto& line : label->lines()) {
        EXPECT_LE(line->currentWidth, 620);
        // Each line is centred by its own width: one of 500 would start at 60.
        EXPECT_FLOAT_EQ(line->getPositionX(), (620 - line->currentWidth) / 2);
    }
    // Anchored at its centre, the label is centred on the panel.
    EXPECT_FLOAT_EQ(label->getPositionX(), 320);
    EXPECT_FLOAT_EQ(label->getPositionY(), many->size.height / 2);

    // A node takes the place of the text and gets the same 30 of extra height, 120 + 30 = 150. It
    // is placed by its left edge, (640 - 100) / 2 = 270, where the label above is placed by its
    // centre.
    auto node = widgets::Layout::create();
    node->setContentSize(Size(100, 120));
    auto n = ScrollScreenMsg::build(NodePtr(node));
    EXPECT_FLOAT_EQ(n->size.height, 150);
    EXPECT_FLOAT_EQ(node->getPositionX(), 270);
}

TEST_F(MessageTest, PopsInStaysASecondAndFadesOut) {
    display::showMsg("<span class=red>ゲームを保存しました</span> saved");
    auto h = ScrollScreenMsg::holders().at(0);
    // Holding the panel separately lets the test check its parent after the fade-out has detached
    // it from the holder.
    auto panel = h->uilayout;
    EXPECT_EQ(h->getLocalZOrder(), TOP_ORDER + 100);
    // No frame has run yet, so these are the starting values of the pop-in: half size and fully
    // transparent.
    EXPECT_FLOAT_EQ(panel->getScale(), 0.5f);
    EXPECT_EQ(panel->getOpacity(), 0);
    app.stepSeconds(0.3);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
    EXPECT_EQ(panel->getOpacity(), 255);
    EXPECT_TRUE(app.screenshot(::testing::TempDir() + "message_960.png"));
    // At 1.3 seconds the panel is still attached, and by 1.65 the fade has ended and removed it.
    app.stepSeconds(1.0);
    EXPECT_EQ(panel->getParent(), h.get());
    app.stepSeconds(0.35);
    EXPECT_EQ(panel->getParent(), nullptr);
    // The empty holder stays until a later message.
    EXPECT_EQ(h->getParent(), scene.get());
}

TEST_F(MessageTest, ThirdMessageRemovesTheFirstAndPushesTheSecondUp) {
    display::showMsg("first");
    auto first = ScrollScreenMsg::holders().at(0);
    app.stepSeconds(0.2);
    display::showMsg("second");
    auto second = ScrollScreenMsg::holders().at(1);
    app.stepSeconds(0.2);
    // The second message has one line and is 88 high, so the first is pushed up to 480 + 88 = 568.
    EXPECT_FLOAT_EQ(first->getPositionY(), 480 + second->size.height);
    display::showMsg("third line one\nthird line two");
    auto holders = ScrollScreenMsg::holders();
    ASSERT_EQ(holders.size(), 2u);
    EXPECT_EQ(holders[0], second);
    EXPECT_EQ(first->getParent(), nullptr);
    auto third = holders[1];
    // The line break makes this message taller than the earlier ones. The push below can therefore
    // only match if it uses the height of the arriving message and not that of the one being
    // moved.
    EXPECT_GT(third->size.height, 88);
    app.stepSeconds(0.15);
    EXPECT_FLOAT_EQ(second->getPositionY(), 480 + third->size.height);
    EXPECT_FLOAT_EQ(third->getPositionX(), 320);
    EXPECT_FLOAT_EQ(third->getPositionY(), 480);
}
