// The alert: priority stacking and drawing order, button sets and answers, touches outside and on
// the panel, node messages, and the defaults written back into the request.
#include "src/framework/mComponent/MUIAlter.h"

#include "common/FrameworkFixture.h"
#include "engine/widgets/ScrollView.h"
#include "src/framework/display.h"
#include "src/framework/mComponent/LabelArea.h"

using namespace engine;
using testing_support::FrameworkTest;

namespace {

// The panel's bottom-left corner on the 640 x 960 screen once the opening animation is over.
constexpr float PX = 320 - 291.5f, PY = 480 - 310.5f;

// The fixture shows an empty scene for alerts to open on. Tests send a request through open, tap
// points measured from the panel's corner, and compare the answers and the static stack with what
// they expect.
class AlterTest : public FrameworkTest {
  protected:
    void SetUp() override {
        scene = display::newScene("Alerts");
        app.show(scene);
    }
    // The stack is reached through static calls and does not belong to the fixture, so whatever a
    // test left open is cleared here.
    void TearDown() override { MUIAlter::hideAll(); }
    // Shows an alert and lets its opening animation finish.
    void open(AlterInfo& info) {
        // The request is passed by reference, so defaults that the alert fills in reach the
        // caller's object. The 0.4 s wait outlasts the animation, which is over after 20 frames, a
        // third of a second; PX and PY hold only from then on.
        display::showPop(info);
        app.stepSeconds(0.4);
    }
    AlterInfo request(int flag, std::vector<int>* answers, int priority = 10) {
        AlterInfo info;
        info.info = std::string("message");
        info.flag = flag;
        info.priority = priority;
        // The callback keeps the bare pointer, so the vector must outlive the alert. With a null
        // pointer no callback is set at all, which the alert has to accept.
        if (answers) info.callback = [answers](int r) { answers->push_back(r); };
        return info;
    }
    void tapPanel(float x, float y) { app.tap(PX + x, PY + y); }
    ScenePtr scene;
};

} // namespace

// A smaller number means a higher priority. The priority-10 alert is opened last and still goes
// beneath the priority-5 one, so the order of opening alone does not decide the stack.
TEST_F(AlterTest, HigherPriorityStaysOnTopAndOnlyTheTopAnswers) {
    std::vector<int> high, low;
    auto a = request(1, &high, 5);
    auto b = request(1, &low, 10);
    open(a);
    open(b);
    auto stack = MUIAlter::getStack();
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0]->priority, 10); // beneath
    EXPECT_EQ(stack[1]->priority, 5);
    // The drawing orders rise with the stack position but need not start at TOP_ORDER: these two
    // have + 1 and + 2, while three equal priorities get + 0, + 1 and + 2.
    EXPECT_EQ(stack[1]->getLocalZOrder(), TOP_ORDER + 2);
    EXPECT_EQ(stack[0]->getLocalZOrder(), TOP_ORDER + 1);

    tapPanel(291.5f, 80); // the confirm button of the priority-5 alert
    EXPECT_EQ(high, std::vector<int>{FLAG_OK});
    EXPECT_TRUE(low.empty());
    stack = MUIAlter::getStack();
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack[0]->priority, 10);
    // The same point as before. Both confirm buttons lie there, so this tap reaches the lower
    // alert only because the upper one has gone.
    tapPanel(291.5f, 80);
    EXPECT_EQ(low, std::vector<int>{FLAG_OK});
    EXPECT_TRUE(MUIAlter::getStack().empty());
}

TEST_F(AlterTest, EqualPrioritiesPutTheNewerOnTop) {
    auto a = request(1, nullptr), b = request(1, nullptr), c = request(1, nullptr);
    a.title = "A";
    c.title = "C";
    open(a);
    open(b);
    open(c);
    auto stack = MUIAlter::getStack();
    ASSERT_EQ(stack.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(stack[size_t(i)]->getLocalZOrder(), TOP_ORDER + i);
    EXPECT_EQ(stack[2]->alterinfo.title, "C");
    // One alert is closed without a tap, and the oldest, A, must still be at the bottom of the two
    // that remain.
    display::closePop();
    ASSERT_EQ(MUIAlter::getStack().size(), 2u);
    EXPECT_EQ(MUIAlter::getStack()[0]->alterinfo.title, "A");
}

// Building alone is enough here: nothing is shown, so the checks concern only what build makes
// from the flag and what it writes into the request.
TEST_F(AlterTest, ButtonSetsCaptionsAndWrittenBackDefaults) {
    auto one = request(1, nullptr);
    auto* built = MUIAlter::build(one).get();
    (void)built;
    EXPECT_EQ(one.confirmtext, "##101");
    EXPECT_EQ(one.canceltext, "##103");
    EXPECT_EQ(one.confirtype, 1);
    EXPECT_EQ(one.canceltype, 1);
    EXPECT_EQ(one.infoflag, 1);

    AlterInfo bare;
    bare.info = std::string("x");
    auto a = MUIAlter::build(bare);
    EXPECT_EQ(bare.flag, 1);
    ASSERT_TRUE(a->confirmButton);
    // A single button reads differently from the confirm button of a pair, although both come from
    // the confirm side of the request. Flag 3 below gives the pair its own captions.
    EXPECT_EQ(a->confirmButton->getTitleText(), "知道了");
    EXPECT_FALSE(a->cancelButton);

    auto three = request(3, nullptr);
    auto b = MUIAlter::build(three);
    ASSERT_TRUE(b->confirmButton && b->cancelButton);
    EXPECT_EQ(b->confirmButton->getTitleText(), "确 定");
    EXPECT_EQ(b->cancelButton->getTitleText(), "取 消");
    // The two buttons mirror each other about the panel's middle: (180 + 403) / 2 = 291.5.
    EXPECT_FLOAT_EQ(b->cancelButton->getPositionX(), 180);
    EXPECT_FLOAT_EQ(b->confirmButton->getPositionX(), 403);

    // A confirm type outside the list gives no confirm button; the alert is still built.
    auto odd = request(3, nullptr);
    odd.confirtype = 3;
    EXPECT_FALSE(MUIAlter::build(odd)->confirmButton);

    // No buttons and a taller message area with flag 4.
    auto four = request(4, nullptr);
    auto d = MUIAlter::build(four);
    EXPECT_FALSE(d->confirmButton);
    EXPECT_FALSE(d->cancelButton);
    ASSERT_TRUE(d->message);
    // With buttons the area is 400 high; flag 4 uses 500, as no button row has to fit below the
    // message.
    EXPECT_FLOAT_EQ(d->message->getContentSize().height, 500);
    EXPECT_FLOAT_EQ(d->message->getPositionY(), 35);
}

// The table separates the places a touch can land. The point (10, 10) lies below and left of the
// panel's corner at (28.5, 169.5), and (320, 480) is the panel's centre. An empty `expected` means
// that the tap gives no answer and the alert stays open. With the mask set, the panel itself
// answers FLAG_NO, but a button on it still gives its own answer.
TEST_F(AlterTest, AnswersFromCloseButtonCancelOutsideAndMask) {
    struct Case {
        const char* name;
        int flag;
        bool mask, nottouchclose;
        Vec2 at; // design point tapped
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {"close button", 1, false, false, {PX + 524, PY + 579}, {FLAG_NO}},
        {"cancel button", 3, false, false, {PX + 180, PY + 80}, {FLAG_NO}},
        {"confirm of two", 3, false, false, {PX + 403, PY + 80}, {FLAG_OK}},
        {"outside", 4, false, false, {10, 10}, {FLAG_NO}},
        {"outside, not touch-close", 4, false, true, {10, 10}, {}},
        {"on the panel", 4, false, false, {320, 480}, {}},
        {"on a masked panel", 4, true, false, {320, 480}, {FLAG_NO}},
        {"confirm over the mask", 1, true, false, {PX + 291.5f, PY + 80}, {FLAG_OK}},
    };
    for (auto& c : cases) {
        std::vector<int> answers;
        auto info = request(c.flag, &answers);
        info.mask = c.mask;
        info.nottouchclose = c.nottouchclose;
        open(info);
        app.tap(c.at.x, c.at.y);
        EXPECT_EQ(answers, c.expected) << c.name;
        EXPECT_EQ(MUIAlter::getStack().size(), c.expected.empty() ? 1u : 0u) << c.name;
        // Cases without an answer leave their alert open; it would be counted in the next case,
        // and its callback would point to an `answers` that no longer exists.
        MUIAlter::hideAll();
        app.step();
    }
}

TEST_F(AlterTest, NothingBeneathAnAlertReacts) {
    int clicks = 0;
    display::getFrameCache().addSpriteFramesWithFile("res/images/tips.plist");
    auto under = display::newButton("tips_button_1.png");
    under->setPosition(100, 60);
    under->addClickEventListener([&](widgets::Widget*) { ++clicks; });
    scene->addChild(under);
    // This first tap proves that the button reacts at this point, so the unchanged count later is
    // due to the alert. The point is outside the panel, whose lower edge is at 169.5, and
    // nottouchclose keeps the tap from closing the alert.
    app.tap(100, 60);
    ASSERT_EQ(clicks, 1);
    auto info = request(1, nullptr);
    info.nottouchclose = true;
    open(info);
    app.tap(100, 60);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(MUIAlter::getStack().size(), 1u);
}

TEST_F(AlterTest, CallbackRunsBeforeClosingAndMayOpenAnotherAlert) {
    size_t seenOpen = 0;
    AlterInfo info = request(1, nullptr);
    info.title = "first";
    info.callback = [&](int) {
        // Counts 1 because the answered alert is still on the stack while its callback runs. The
        // close that follows must therefore take out that very alert, even though another has
        // joined the stack meanwhile.
        seenOpen = MUIAlter::getStack().size();
        AlterInfo next;
        next.info = std::string("follow-up");
        next.title = "second";
        display::showPop(next);
    };
    open(info);
    tapPanel(524, 579);
    EXPECT_EQ(seenOpen, 1u);
    // The answered alert goes; the one its callback opened stays.
    auto stack = MUIAlter::getStack();
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack[0]->alterinfo.title, "second");
}

TEST_F(AlterTest, OpeningAnimationAndTextMessage) {
    auto info = request(1, nullptr);
    info.info = std::string("<span class=red>red</span> text");
    // Shown without open, because the frames of the animation are counted here: the scale goes
    // from 0.7 past full size to about 1.05 in 12 frames, then settles at 1 in 8 more.
    display::showPop(info);
    auto a = MUIAlter::getStack().at(0);
    EXPECT_EQ(a->getOpacity(), 0);
    EXPECT_FLOAT_EQ(a->_animalayout->getScale(), 0.7f);
    app.step(12); // 0.2 s
    EXPECT_NEAR(a->_animalayout->getScale(), 1.05f, 0.01f);
    app.step(8);
    EXPECT_FLOAT_EQ(a->_animalayout->getScale(), 1.0f);
    EXPECT_EQ(a->getOpacity(), 255);
    // The text message is laid out at once, centred lines in a 500 x 400 area.
    auto area = std::dynamic_pointer_cast<LabelArea>(a->message);
    ASSERT_TRUE(area && area->label());
    EXPECT_FALSE(area->isDirty());
    EXPECT_FLOAT_EQ(area->getContentSize().width, 500);
    auto& line = area->label()->lines().at(0);
    EXPECT_FLOAT_EQ(line->getPositionX(), (500 - line->currentWidth) / 2);
}

TEST_F(AlterTest, NodeMessagesCentredOrScrolling) {
    // The node is larger than the 500 x 400 area both ways. Centred, it overhangs evenly, at (500
    // - 700) / 2 = -100 and (400 - 900) / 2 = -250. Scrolling, it sits at the origin of an inner
    // container grown to 700 x 900, so both directions can move.
    for (int infoflag : {1, 2}) {
        auto node = widgets::Layout::create();
        node->setContentSize(Size(700, 900));
        AlterInfo info;
        info.info = NodePtr(node);
        info.infoflag = infoflag;
        auto a = MUIAlter::build(info);
        if (infoflag == 1) {
            EXPECT_FLOAT_EQ(node->getPositionX(), (500 - 700) / 2.0f);
            EXPECT_FLOAT_EQ(node->getPositionY(), (400 - 900) / 2.0f);
        } else {
            auto sv = std::dynamic_pointer_cast<widgets::ScrollView>(a->message);
            ASSERT_TRUE(sv);
            EXPECT_EQ(sv->getDirection(), widgets::ScrollView::Direction::Both);
            EXPECT_FLOAT_EQ(sv->getInnerContainerSize().width, 700);
            EXPECT_FLOAT_EQ(sv->getInnerContainerSize().height, 900);
            EXPECT_FLOAT_EQ(node->getPositionX(), 0);
            EXPECT_FLOAT_EQ(node->getPositionY(), 0);
        }
    }
}

// A plain TEST with its own headless app, since AlterTest's SetUp would show a scene. The alert
// then has nothing to be added to, and show must return without leaving an entry on the stack.
TEST(AlterWithoutScene, ShowsNothingAndLeavesTheStackEmpty) {
    testing_support::Headless app(testing_support::Backend::Null, 960);
    AlterInfo info;
    info.info = std::string("nowhere");
    MUIAlter::show(info);
    EXPECT_TRUE(MUIAlter::getStack().empty());
}

TEST_F(AlterTest, DrawsTheCjkMessageInItsColourOnThePanel) {
    auto info = request(3, nullptr);
    info.info = std::string(
        "名字中不能出现<span class=red> = , / , \\ , % </span>\n日本語のテキストも表示できます。\n"
        "Latin text wraps within the message area when it is long enough.");
    open(info);
    const std::string shot = ::testing::TempDir() + "alert_960.png";
    ASSERT_TRUE(app.screenshot(shot));
    auto area = std::dynamic_pointer_cast<LabelArea>(MUIAlter::getStack().at(0)->message);
    ASSERT_TRUE(area && area->label());
    auto& first = area->label()->lines().at(0);
    // Some pixel of the first line carries the message's brown, and some of its red run the red.
    Vec2 origin = first->convertToWorldSpace(Vec2(0, 0));
    bool brown = false, red = false;
    auto frame = app.director().getRenderer()->readPixels();
    for (int x = int(origin.x); x < int(origin.x + first->currentWidth); ++x)
        for (int y = int(origin.y); y < int(origin.y + first->currentHeight); ++y) {
            Color4B p = frame.at(x, y);
            brown = brown || testing_support::near(p, Color4B(COLOR_BROWN), 40);
            red = red || testing_support::near(p, Color4B(COLOR_RED), 40);
        }
    EXPECT_TRUE(brown);
    EXPECT_TRUE(red);
}

namespace {
// Passes a screen height of 1136 to the base fixture. It has no TearDown of its own, so the test
// calls hideAll itself.
class TallAlterTest : public FrameworkTest {
  protected:
    TallAlterTest() : FrameworkTest(1136) {}
};
} // namespace

TEST_F(TallAlterTest, PanelIsCentredOnATallScreen) {
    auto scene = display::newScene("Tall");
    app.show(scene);
    AlterInfo info;
    info.info = std::string("縦長の画面でも中央に表示されます。");
    display::showPop(info);
    app.stepSeconds(0.4);
    auto a = MUIAlter::getStack().at(0);
    EXPECT_FLOAT_EQ(a->getContentSize().height, 1136);
    Vec2 corner = a->panel->convertToWorldSpace(Vec2(0, 0));
    EXPECT_FLOAT_EQ(corner.x, 320 - 291.5f);
    EXPECT_FLOAT_EQ(corner.y, 568 - 310.5f);
    EXPECT_TRUE(app.screenshot(::testing::TempDir() + "alert_1136.png"));
    std::vector<int> answers;
    // Set on the open alert's own alterinfo, after it was shown: the callback is looked up when a
    // button is tapped, not when the alert is built.
    MUIAlter::getStack().at(0)->alterinfo.callback = [&](int r) { answers.push_back(r); };
    app.tap(320, 568 - 310.5f + 80);
    EXPECT_EQ(answers, std::vector<int>{FLAG_OK});
    MUIAlter::hideAll();
}
