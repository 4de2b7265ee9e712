// Button groups: radio selection by touch and by the setters, and buttons that go away.
#include "src/framework/mComponent/MUIButtonGroup.h"
#include "common/FrameworkFixture.h"
#include "src/framework/display.h"

using namespace engine;
using testing_support::FrameworkTest;

namespace {

// Three buttons stand at x = 100, 200 and 300, y = 500, so a tap there picks one. Group positions
// count from 1: index 2 is buttons[1].
class ButtonGroupTest : public FrameworkTest {
  protected:
    void SetUp() override {
        scene = display::newScene("Group");
        app.show(scene);
        for (int i = 0; i < 3; ++i) {
            auto b = display::newButton("res/images/item1.png", "", "", display::LOCAL_PATH);
            b->setPosition(100 + 100 * i, 500);
            scene->addChild(b);
            buttons.push_back(b);
        }
        group = MUIButtonGroup::create({buttons[0], buttons[1], buttons[2]});
        group->addGroupListener([this](const widgets::WidgetPtr& b) { selected.push_back(b.get()); });
        app.step();
    }
    ScenePtr scene;
    std::vector<widgets::ButtonPtr> buttons;
    MUIButtonGroupPtr group;
    // Raw pointers, used only for comparing. Shared ones would keep a removed button alive and
    // spoil the check that the group does not.
    std::vector<widgets::Widget*> selected;
};

TEST_F(ButtonGroupTest, TouchingAnotherButtonMovesTheSelection) {
    EXPECT_FALSE(group->getCurrentIndex());
    // A setter also calls the listener, so this is the first entry in `selected` and the tap below
    // adds the second. The selected button is highlighted and stops taking touches, which is why
    // tapping it again later adds nothing.
    group->setCurrentButtonByIndex(2);
    EXPECT_EQ(group->getCurrentIndex(), 2);
    EXPECT_FALSE(buttons[1]->isTouchEnabled());
    EXPECT_TRUE(buttons[1]->isHighlighted());

    app.tap(300, 500);
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[1], buttons[2].get());
    EXPECT_EQ(group->getCurrentButton(), buttons[2]);
    EXPECT_TRUE(buttons[1]->isTouchEnabled()) << "the old selection takes touches again";
    EXPECT_FALSE(buttons[1]->isHighlighted());
    EXPECT_TRUE(buttons[2]->isHighlighted()) << "the pressed look stays after the touch";

    app.tap(300, 500);
    EXPECT_EQ(selected.size(), 2u) << "the selected button takes no touches";
    group->setCurrentButton(buttons[2]);
    EXPECT_EQ(selected.size(), 3u) << "re-selecting through a setter calls the listener again";

    auto stranger = display::newButton("res/images/item1.png", "", "", display::LOCAL_PATH);
    // Three requests that must change nothing: a button outside the group, and positions 4 and 0,
    // which lie on either side of the valid 1 to 3.
    group->setCurrentButton(stranger);
    group->setCurrentButtonByIndex(4);
    group->setCurrentButtonByIndex(0);
    EXPECT_EQ(selected.size(), 3u);
    EXPECT_EQ(group->getCurrentIndex(), 3);
}

TEST_F(ButtonGroupTest, AButtonThatGoesLeavesTheGroup) {
    group->setCurrentButtonByIndex(2);
    std::weak_ptr<widgets::Button> second = buttons[1];
    buttons[1]->removeFromParent();
    // The fixture's own pointer has to go too; after that only the group could still hold the
    // button.
    buttons[1].reset();
    EXPECT_TRUE(second.expired()) << "the group keeps no button alive";
    EXPECT_FALSE(group->getCurrentButton());
    EXPECT_FALSE(group->getCurrentIndex());
    // The slot is still there but empty, so selecting it calls no listener and `selected` keeps
    // its one entry from the start of the test.
    group->setCurrentButtonByIndex(2);
    EXPECT_EQ(selected.size(), 1u);

    app.tap(300, 500);
    EXPECT_EQ(group->getCurrentIndex(), 3) << "positions stay where they were";
    auto late = display::newButton("res/images/item1.png", "", "", display::LOCAL_PATH);
    // A new button is appended after the empty slot rather than filling it, so it gets 4 and
    // buttons[2] keeps 3.
    group->addButton(late);
    EXPECT_EQ(group->groupIndex(late.get()), 4);
}

TEST_F(ButtonGroupTest, DestroyedGroupsIgnoreTouchesAndOnlyButtonsBelong) {
    group->destory();
    app.tap(100, 500);
    EXPECT_TRUE(selected.empty());
    EXPECT_FALSE(group->getCurrentButton());

    std::vector<std::string> console;
    DEBUG_TAG = true;
    // The sink is in place before the text is added, so the report can be caught. The text gets
    // position 1 because destory emptied the group.
    setConsoleSink([&](const std::string& line) { console.push_back(line); });
    auto text = display::newText(24, DEFAULT_COLOR, "not a button");
    group->addButton(text);
    EXPECT_EQ(group->groupIndex(text.get()), 1) << "reported, and added all the same";
    bool reported = false;
    for (const auto& line : console)
        reported |= line.find("<MUIButtonGroup> just button can add MUIButtonGroup") != std::string::npos;
    EXPECT_TRUE(reported);
}

} // namespace
