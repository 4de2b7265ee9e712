// The accordion list: frame-exact opening and closing, turning round mid-way, and scrolling an
// opening panel into view without passing the content's end.
#include "src/framework/mComponent/MUIListTree.h"
#include "common/FrameworkFixture.h"
#include "src/framework/display.h"
#include "src/framework/mComponent/RootNode.h"

using namespace engine;
using testing_support::FrameworkTest;

namespace {

// The list covers y = 100 to 500 on the screen. A row's event makes its panel, the row's listener
// gives that panel its full height, and the steps then grow or shrink it; `ends` collects true for
// each finished opening and false for each finished closing.
class ListTreeTest : public FrameworkTest {
  protected:
    void SetUp() override {
        scene = display::newScene("Tree");
        app.show(scene);
        tree = MUIListTree::create();
        tree->setContentSize(Size(640, 400));
        tree->setPosition(0, 100);
        scene->addChild(tree);
    }
    /// A row of this height whose panel is `panelHeight` high.
    std::shared_ptr<RootNode> addRow(float height, float panelHeight) {
        auto row = tree->getRootNode();
        row->setContentSize(Size(640, height));
        row->addListener([this, panelHeight](const MUIListTree::LeafNodePtr& panel) {
            panel->setContentSize(Size(600, panelHeight));
            panel->effectOverListener = [this](bool opened) { ends.push_back(opened); };
        });
        tree->refreshView();
        return row;
    }
    float panelHeight(const RootNode& row) const {
        // -1 stands for no panel, which differs from a panel that has just been made and is still
        // 0 high.
        return row.getLeafNode() ? row.getLeafNode()->getContentSize().height : -1;
    }
    /// Where the row's bottom edge is on the screen.
    float screenY(const Node& n) const {
        return tree->getInnerContainer()->convertToWorldSpace(n.getPosition()).y;
    }
    ScenePtr scene;
    MUIListTreePtr tree;
    std::vector<bool> ends;
};

// The step is 100 / 18 = 5.56 taken as a whole 6. After 16 steps the panel is 96 high; the 17th
// would make it 102 and is held to 100.
TEST_F(ListTreeTest, OpensAndClosesInSeventeenStepsOfSix) {
    auto row = addRow(80, 100);
    app.step();
    EXPECT_EQ(row->_count, 18);
    // The row is 80 high, so it spans y = 420 to 500 and this is its middle.
    app.tap(320, 460); // the row sits at the list's top
    ASSERT_TRUE(row->getLeafNode());
    EXPECT_EQ(tree->getIndex(row->getLeafNode().get()), 1) << "the panel goes right after its row";
    EXPECT_TRUE(row->getLeafNode()->isClippingEnabled());
    EXPECT_EQ(panelHeight(*row), 0);
    app.step(16);
    EXPECT_EQ(panelHeight(*row), 96);
    EXPECT_TRUE(ends.empty());
    app.step();
    EXPECT_EQ(panelHeight(*row), 100);
    EXPECT_EQ(ends, std::vector<bool>{true});
    // Row and panel make 180, less than the view, and the inner container never gets smaller than
    // the list's 400.
    EXPECT_EQ(tree->getInnerContainerSize().height, 400) << "content shorter than the list";

    row->dispachEvent();
    app.step(16);
    EXPECT_EQ(panelHeight(*row), 4);
    app.step();
    EXPECT_FALSE(row->getLeafNode()) << "100 - 17 x 6 < 0: the panel is gone";
    EXPECT_EQ(tree->getItems().size(), 1u);
    EXPECT_EQ(ends, (std::vector<bool>{true, false}));
}

TEST_F(ListTreeTest, TouchingAClosingRowGrowsItBackFromWhereItIs) {
    auto row = addRow(80, 100);
    row->dispachEvent();
    app.step(17);
    row->dispachEvent();
    app.step(8);
    // 100 - 8 x 6 = 52. Turning round goes on from there with 58, and 7 more steps reach 100. The
    // broken-off closing reports nothing, so `ends` holds two openings in a row.
    EXPECT_EQ(panelHeight(*row), 52);
    EXPECT_TRUE(row->isHiding());
    row->dispachEvent();
    EXPECT_FALSE(row->isHiding());
    app.step();
    EXPECT_EQ(panelHeight(*row), 58);
    app.step(7);
    EXPECT_EQ(panelHeight(*row), 100);
    EXPECT_EQ(ends, (std::vector<bool>{true, true}));
    // And the other way round: closing while opening shrinks from the height reached.
    row->dispachEvent();
    app.step(17);
    row->dispachEvent();
    app.step(3);
    EXPECT_EQ(panelHeight(*row), 18);
    row->dispachEvent();
    app.step();
    EXPECT_EQ(panelHeight(*row), 12);
    // 12 - 2 x 6 = 0: a panel goes when it reaches exactly zero, not only when it would fall
    // below.
    app.step(2);
    EXPECT_FALSE(row->getLeafNode());
    EXPECT_EQ(ends, (std::vector<bool>{true, true, false, false}));
}

TEST_F(ListTreeTest, AnOpeningPanelScrollsIntoViewButNotPastTheEnd) {
    // Five rows of 80 fill the 400 exactly, so the last panel opens wholly below the view and the
    // list has to follow it from the first step.
    for (int i = 0; i < 4; ++i)
        addRow(80, 100);
    auto last = addRow(80, 100);
    app.step();
    EXPECT_FLOAT_EQ(screenY(*last), 100) << "the last row sits on the list's bottom edge";
    last->dispachEvent();
    app.step(17);
    ASSERT_EQ(panelHeight(*last), 100);
    float panelBottom = screenY(*last->getLeafNode());
    // The scroll may lag one step of 6 behind the growth, hence the margin of 7. A container
    // position above 0 would leave a gap under the content.
    EXPECT_GT(panelBottom, 100 - 7) << "the list followed the panel (within a step)";
    EXPECT_LE(tree->getInnerContainerPosition().y, 0);

    // A shorter list that can only scroll once the panel has made it longer than the view.
    tree->removeAllItems();
    ends.clear();
    for (int i = 0; i < 4; ++i)
        addRow(80, 100);
    // 4 x 80 + 60 = 380 leaves 20 free, so nothing can scroll until the panel is higher than that,
    // in its fourth step at 24.
    auto shortLast = addRow(60, 100);
    app.step();
    shortLast->dispachEvent();
    app.step(17);
    ASSERT_EQ(ends, std::vector<bool>{true});
    EXPECT_LE(tree->getInnerContainerPosition().y, 0) << "never past the content's end";
    EXPECT_GT(screenY(*shortLast->getLeafNode()), 100 - 7);
}

TEST_F(ListTreeTest, LeavingTheSceneStopsTheRowAndAFreshTreeMakesRows) {
    auto row = addRow(80, 100);
    row->dispachEvent();
    app.step(5);
    tree->removeFromParent();
    // Far more than the 12 steps the opening still needed, so an empty `ends` shows that it was
    // stopped and not just unfinished.
    app.step(20);
    EXPECT_TRUE(ends.empty());
    EXPECT_FALSE(row->getLeafNode());

    auto other = MUIListTree::create();
    ASSERT_TRUE(other);
    other->setDuration(0.5f);
    // Half a second gives 30 steps, so the count is the duration at 60 frames a second; the
    // default of 18 matches 0.3 s.
    EXPECT_EQ(other->getRootNode()->_count, 30);
}

} // namespace
