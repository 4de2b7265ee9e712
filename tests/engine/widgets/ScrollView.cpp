// Scroll, list and page views: drags move the inner container; limits, bounce, inertia and paging.
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ListView.h"
#include "engine/widgets/PageView.h"

#include "UiFixture.h"

#include <algorithm>
#include <vector>

using namespace engine;
using namespace engine::widgets;
using ui_test::UiTest;

namespace {

// A 200 x 100 view at (100, 100) over 200 x 300 of content.
ScrollViewPtr makeScroll(bool bounce = false, bool inertia = false) {
    auto sv = ScrollView::create();
    sv->setContentSize(Size(200, 100));
    sv->setPosition(100, 100);
    // Content 300 high in a view 100 high lets the inner container's y run from 100 - 300 = -200,
    // with the top showing, to 0, with the bottom showing. The tests below count from these two
    // limits.
    sv->setInnerContainerSize(Size(200, 300));
    // Both are off unless asked for, so that positions after a drag are exact and do not drift
    // once the finger lifts.
    sv->setBounceEnabled(bounce);
    sv->setInertiaScrollEnabled(inertia);
    return sv;
}

// A bare widget that only takes up space, used as a list item.
WidgetPtr block(float w, float h) {
    auto b = Widget::create();
    b->setContentSize(Size(w, h));
    return b;
}

} // namespace

TEST_F(UiTest, ScrollViewStartsAtTheTopAndADragMovesTheContentWithinLimits) {
    auto sv = makeScroll();
    scene->addChild(sv);
    EXPECT_EQ(sv->getInnerContainerPosition(), Vec2(0, -200)); // top of the content at the top of the view
    std::vector<ScrollView::EventType> events;
    sv->addEventListener([&](ScrollView*, ScrollView::EventType t) { events.push_back(t); });

    // The finger rises 30 and then 20 points, so y goes from -200 to -150; the 10 points sideways
    // are ignored.
    app.touchDown(150, 120);
    app.touchMove(150, 150);
    app.touchMove(160, 170); // sideways does nothing in a vertical view
    EXPECT_EQ(sv->getInnerContainerPosition(), Vec2(0, -150));
    EXPECT_NE(std::find(events.begin(), events.end(), ScrollView::EventType::Scrolling), events.end());
    // Another 330 points would take y to 180, so it is clamped to 0.
    app.touchMove(160, 500); // far past the bottom: held at the limit without bounce
    EXPECT_EQ(sv->getInnerContainerPosition(), Vec2(0, 0));
    EXPECT_NE(std::find(events.begin(), events.end(), ScrollView::EventType::ScrollToBottom), events.end());
    app.touchUp(160, 500);
    // Nothing may move after the release, as inertia is off.
    app.step(30);
    EXPECT_EQ(sv->getInnerContainerPosition(), Vec2(0, 0));

    sv->jumpToTop();
    EXPECT_EQ(sv->getInnerContainerPosition().y, -200);
    // Half of the 200 point range down from the top: -200 + 100 = -100.
    sv->jumpToPercentVertical(50);
    EXPECT_EQ(sv->getInnerContainerPosition().y, -100);
    sv->scrollToBottom(0.5f);
    // Looks in the middle of the half-second scroll; the 20 further frames below let it finish.
    app.step(15);
    float mid = sv->getInnerContainerPosition().y;
    EXPECT_GT(mid, -100);
    EXPECT_LT(mid, 0);
    app.step(20);
    EXPECT_EQ(sv->getInnerContainerPosition().y, 0);
}

TEST_F(UiTest, ScrollViewBouncesBackAndFlingsKeepGoing) {
    auto sv = makeScroll(true, true);
    scene->addChild(sv);
    app.touchDown(150, 150);
    app.touchMove(150, 140); // pulls the top of the content down past its limit
    app.touchMove(150, 120);
    float pulled = sv->getInnerContainerPosition().y;
    EXPECT_LT(pulled, -200);
    // The finger went down 30 points, so content following at full speed would stand at -230.
    EXPECT_GT(pulled, -230); // past the limit the content follows at half speed
    app.touchUp(150, 120);
    // Time for the bounce to bring the content back exactly to its limit.
    app.step(30);
    EXPECT_EQ(sv->getInnerContainerPosition().y, -200);

    // A quick flick upwards: the content keeps moving after the finger leaves, and stops in range.
    app.step();
    app.touchDown(150, 110);
    app.touchMove(150, 150);
    app.touchUp(150, 150);
    // Taken at the moment of release, so that any later increase comes from inertia alone.
    float released = sv->getInnerContainerPosition().y;
    app.step(5);
    EXPECT_GT(sv->getInnerContainerPosition().y, released);
    app.step(180);
    EXPECT_FALSE(sv->isAutoScrolling());
    // Where the fling ends is not fixed, only that it has stopped within the limits.
    float y = sv->getInnerContainerPosition().y;
    EXPECT_GE(y, -200);
    EXPECT_LE(y, 0);
}

TEST_F(UiTest, DragStartingOnAButtonScrollsAndCancelsTheButton) {
    auto sv = makeScroll();
    // The button's centre is at y 250 in the content, which starts at -200 in a view at (100,
    // 100), so it shows at (200, 150), where the touches below land.
    auto b = Button::create("btn_green.png", "", "", TextureResType::Plist);
    b->setPosition(100, 250); // shown near the top of the view at first
    sv->addChild(b);
    // A child added to the view goes into the inner container, which is why it moves with the
    // content.
    EXPECT_EQ(b->getParent(), sv->getInnerContainer());
    scene->addChild(sv);
    std::vector<TouchEventType> phases;
    int clicks = 0;
    b->addTouchEventListener([&](Widget*, TouchEventType t) { phases.push_back(t); });
    b->addClickEventListener([&](Widget*) { ++clicks; });

    // A press without a drag still clicks, although the button lies in a scroll view.
    app.tap(200, 150);
    EXPECT_EQ(clicks, 1);
    app.touchDown(200, 150);
    app.touchMove(200, 152); // a small wobble stays a press
    EXPECT_TRUE(b->isHighlighted());
    app.touchMove(200, 170);
    EXPECT_FALSE(b->isHighlighted());
    // Only the move from 152 to 170 scrolls, 18 points from -200; the 2 points of the wobble are
    // not made up.
    EXPECT_EQ(sv->getInnerContainerPosition().y, -182);
    app.touchUp(200, 170);
    EXPECT_EQ(clicks, 1);
    // The button hears that its touch was cancelled rather than ended, so the click count stays at
    // 1.
    EXPECT_EQ(phases.back(), TouchEventType::Canceled);
}

TEST_F(UiTest, InnerSizeChangesKeepTheTopOfTheContentInPlace) {
    auto sv = makeScroll();
    sv->jumpToPercentVertical(50);
    ASSERT_EQ(sv->getInnerContainerPosition().y, -100);
    sv->setInnerContainerSize(Size(200, 350)); // grows downwards
    // The top edge was at -100 + 300 = 200; with a height of 350 it stays there only if y becomes
    // 200 - 350 = -150.
    EXPECT_EQ(sv->getInnerContainerPosition().y, -150);
    sv->setInnerContainerSize(Size(50, 50)); // never smaller than the view
    // Both axes are raised to the size of the view, which leaves no room to scroll.
    EXPECT_EQ(sv->getInnerContainerSize(), Size(200, 100));
    EXPECT_EQ(sv->getInnerContainerPosition().y, 0);
}

TEST_F(UiTest, ListViewStacksItemsByGravityAndMargin) {
    auto lv = ListView::create();
    lv->setContentSize(Size(200, 100));
    lv->setItemsMargin(10);
    for (int i = 0; i < 3; ++i)
        lv->pushBackCustomItem(block(50, 40));
    // 3 x 40 + 2 x 10 = 140 high; the first item at the top; centred across by default.
    EXPECT_EQ(lv->getInnerContainerSize(), Size(200, 140));
    // Positions are item centres: the first item is 40 high below the top at 140, so 120, and half
    // of the width of 200 is 100.
    EXPECT_EQ(lv->getItem(0)->getPosition(), Vec2(100, 120));
    EXPECT_EQ(lv->getItem(2)->getPosition(), Vec2(100, 20));
    lv->setGravity(ListView::Gravity::Left);
    // Half the item's width of 50 from the left edge; on the right it is 200 - 25 = 175.
    EXPECT_EQ(lv->getItem(0)->getPositionX(), 25);
    lv->setGravity(ListView::Gravity::Right);
    EXPECT_EQ(lv->getItem(0)->getPositionX(), 175);

    auto first = block(50, 20);
    lv->insertCustomItem(first, 0);
    EXPECT_EQ(lv->getIndex(first.get()), 0);
    // The new item adds its height of 20 and one more margin of 10 to 140, and its centre lies at
    // 170 - 10 = 160.
    EXPECT_EQ(lv->getInnerContainerSize().height, 170);
    EXPECT_EQ(first->getPositionY(), 160);
    EXPECT_TRUE(lv->removeItem(0));
    // An index past the end is refused and leaves the list as it was.
    EXPECT_FALSE(lv->removeItem(7));
    EXPECT_EQ(lv->getItems().size(), 3u);
    EXPECT_EQ(lv->getInnerContainerSize().height, 140);

    // An item that grows is laid out again on refresh.
    lv->getItem(1)->setContentSize(Size(50, 100));
    lv->refreshView();
    // 40 + 100 + 40 for the items and 20 for the two margins.
    EXPECT_EQ(lv->getInnerContainerSize().height, 200);

    auto row = ListView::create();
    row->setDirection(ScrollView::Direction::Horizontal);
    row->setContentSize(Size(100, 60));
    row->pushBackCustomItem(block(40, 20));
    row->pushBackCustomItem(block(80, 20));
    // In a row the widths add up, 40 + 80, and the height is that of the view. The second item's
    // centre is at 40 + 40 = 80.
    EXPECT_EQ(row->getInnerContainerSize(), Size(120, 60));
    EXPECT_EQ(row->getItem(1)->getPosition(), Vec2(80, 30));
}

TEST_F(UiTest, ListViewMovesItsInnerContainerOnADrag) {
    auto lv = ListView::create();
    lv->setContentSize(Size(200, 100));
    lv->setPosition(100, 100);
    for (int i = 0; i < 5; ++i)
        lv->pushBackCustomItem(block(200, 50));
    scene->addChild(lv);
    // Five items of 50 make 250, so the top shows at 100 - 250 = -150; the drag of 60 points then
    // gives -90.
    EXPECT_EQ(lv->getInnerContainerPosition().y, -150);
    app.touchDown(150, 120);
    app.touchMove(150, 180);
    app.touchUp(150, 180);
    EXPECT_EQ(lv->getInnerContainerPosition().y, -90);
    lv->jumpToBottom();
    EXPECT_EQ(lv->getInnerContainerPosition().y, 0);
}

TEST_F(UiTest, PageViewTurnsAPageAfterALongEnoughDrag) {
    auto pv = PageView::create();
    pv->setContentSize(Size(200, 100));
    pv->setPosition(100, 100);
    for (int i = 0; i < 3; ++i)
        pv->addPage(Layout::create());
    scene->addChild(pv);
    // The pages were created without a size and took that of the view.
    EXPECT_EQ(pv->getPage(1)->getContentSize(), Size(200, 100));
    int turns = 0;
    pv->addPageEventListener([&](PageView*, PageView::EventType) { ++turns; });

    app.step();
    app.touchDown(250, 150);
    app.touchMove(230, 150);
    // Frames passing between the moves keep the drag slow, so that only its distance decides.
    app.step(10); // slowly: no flick
    app.touchMove(220, 150);
    app.touchUp(220, 150); // 30 points: not a quarter of the width
    app.step(30);
    EXPECT_EQ(pv->getCurrentPageIndex(), 0u);
    // Too short a drag slides back to the page it started from.
    EXPECT_EQ(pv->getInnerContainerPosition().x, 0);

    app.touchDown(250, 150);
    // 70 points in all, more than the quarter of 200, which is 50, so the page turns and the
    // container moves one width to -200.
    app.touchMove(200, 150);
    app.step(10);
    app.touchMove(180, 150);
    app.touchUp(180, 150);
    app.step(30);
    EXPECT_EQ(pv->getCurrentPageIndex(), 1u);
    EXPECT_EQ(pv->getInnerContainerPosition().x, -200);
    // The drag that slid back reported no turn.
    EXPECT_EQ(turns, 1);
    // With a time of 0 the page changes at once, without a frame in between, and still reports a
    // turn.
    pv->scrollToPage(2, 0);
    EXPECT_EQ(pv->getInnerContainerPosition().x, -400);
    EXPECT_EQ(turns, 2);
}
