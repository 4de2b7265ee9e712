// The debug button (tap opens, long press drags, shared position) and the log panel: its window of
// labels, level filters, live following, clearing, and the window sliding as the list scrolls.
#include "src/framework/debug/DebugPanel.h"

#include "common/FrameworkFixture.h"
#include "src/framework/debug/DebugButton.h"
#include "src/framework/debug/LogCache.h"
#include "src/framework/debug/debug.h"
#include "src/framework/display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {

class DebugPanelTest : public testing_support::FrameworkTest {
  protected:
    explicit DebugPanelTest(int height = 960) : FrameworkTest(height) {}
    void SetUp() override {
        DEBUG_TAG = true;
        LogCache::getInstance().clear();
        LogCache::getInstance().addListener();
        DebugButton::resetSharedPosition();
        setConsoleSink([](const std::string&) {});
        enterProbe();
    }
    void TearDown() override {
        app.show(display::newScene("Empty")); // the panel leaves with its scene
        LogCache::getInstance().clear();
        LogCache::getInstance().addListener();
        DebugButton::resetSharedPosition();
    }

    void enterProbe() {
        scene = display::newScene("Probe");
        app.show(scene);
        app.step(1);
    }
    static DebugButton* buttonOf(Scene& s) {
        for (auto& c : s.getChildren())
            if (auto* b = dynamic_cast<DebugButton*>(c.get())) return b;
        return nullptr;
    }
    DebugButton* button() { return buttonOf(*scene); }

    static void logRecords(int from, int to, int level = DEBUG_NOR) {
        for (int i = from; i <= to; ++i)
            ASSERT("record " + std::to_string(i), level);
    }

  public:
    static std::string rec(int i) { return std::string(LOG_PREFIX) + "record " + std::to_string(i); }
    static std::vector<std::string> recs(int from, int to) {
        std::vector<std::string> out;
        for (int i = from; i <= to; ++i)
            out.push_back(rec(i));
        return out;
    }

    DebugPanel* openPanel() {
        Vec2 p = button()->getPosition();
        app.tap(p.x, p.y);
        app.step(1); // the list reaches its bottom on the next tick
        return DebugPanel::current();
    }
    // A touch in the middle of a button of the panel's bottom row (slots 1 to 6).
    void tapSlot(int slot) {
        float slotWidth = UI_VSIZE.w / 6;
        float y = UI_VSIZE.h - UI_VSIZE.h * 2 / 3 + 39;
        app.tap((slotWidth - 100) / 2 + float(slot - 1) * slotWidth + 50, y);
        app.step(1);
    }
    static std::vector<std::string> shown(DebugPanel& panel) {
        std::vector<std::string> out;
        for (auto& item : panel.listView()->getItems())
            out.push_back(std::dynamic_pointer_cast<LabelElement>(item)->_text.value_or(""));
        return out;
    }

  protected:
    static float innerY(DebugPanel& panel) { return panel.listView()->getInnerContainerPosition().y; }

    ScenePtr scene;
};

TEST_F(DebugPanelTest, OpensOnTheNewestTwentyFiveRecordsAtTheBottomAndOnlyOnce) {
    logRecords(1, 40);
    ASSERT_NE(button(), nullptr);
    // Out from under the panel first, so that it can be tapped again while the panel is open.
    Vec2 p = button()->getPosition();
    app.touchDown(p.x, p.y);
    app.step(20);
    app.touchMove(100, 100);
    app.touchUp(100, 100);
    DebugPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), scene.get());
    EXPECT_EQ(shown(*panel), recs(16, 40));
    EXPECT_EQ(panel->currentIndex(), 40u);
    EXPECT_FLOAT_EQ(innerY(*panel), 0); // at the bottom
    EXPECT_GT(panel->listView()->getInnerContainerSize().height, panel->listView()->getContentSize().height);

    // The panel covers the top two thirds of the screen, above everything.
    EXPECT_EQ(panel->getContentSize(), Size(640, 640));
    EXPECT_FLOAT_EQ(panel->getPositionY(), 320);

    // Records keep their level's colour.
    ASSERT("bad", DEBUG_ERROR);
    app.step(1);
    auto last = std::dynamic_pointer_cast<LabelElement>(panel->listView()->getItems().back());
    EXPECT_EQ(last->_fontColor, debugLevelColor(DEBUG_ERROR));
    EXPECT_EQ(shown(*panel).front(), rec(17));

    // Tapping the button again opens no second panel.
    app.tap(100, 100);
    app.step(1);
    EXPECT_EQ(DebugPanel::current(), panel);
    int panels = 0;
    for (auto& c : scene->getChildren())
        panels += dynamic_cast<DebugPanel*>(c.get()) != nullptr;
    EXPECT_EQ(panels, 1);
}

TEST_F(DebugPanelTest, LevelFiltersShowOnlyTheirLevelAndIgnoreOthersLive) {
    for (int i = 1; i <= 6; ++i)
        ASSERT("record " + std::to_string(i), i % 2 ? DEBUG_NOR : DEBUG_WARN);
    DebugPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);

    tapSlot(3); // warning
    EXPECT_EQ(panel->level(), DEBUG_WARN);
    EXPECT_EQ(shown(*panel), (std::vector<std::string>{rec(2), rec(4), rec(6)}));
    ASSERT("record 7", DEBUG_NOR);
    app.step(1);
    EXPECT_EQ(shown(*panel).size(), 3u);
    ASSERT("record 8", DEBUG_WARN);
    app.step(1);
    EXPECT_EQ(shown(*panel).back(), rec(8));

    tapSlot(2); // normal notes
    EXPECT_EQ(shown(*panel), (std::vector<std::string>{rec(1), rec(3), rec(5), rec(7)}));
    tapSlot(4); // errors: none yet
    EXPECT_TRUE(shown(*panel).empty());
    tapSlot(1); // all
    EXPECT_EQ(shown(*panel), recs(1, 8));
}

TEST_F(DebugPanelTest, ClearEmptiesListAndCacheThenFollowsNewRecords) {
    logRecords(1, 30);
    DebugPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    tapSlot(5);
    EXPECT_TRUE(shown(*panel).empty());
    EXPECT_TRUE(LogCache::getInstance().getCache(0).empty());
    logRecords(31, 32);
    app.step(1);
    EXPECT_EQ(shown(*panel), recs(31, 32));
    EXPECT_EQ(panel->currentIndex(), 2u);
}

TEST_F(DebugPanelTest, ExitAndSceneChangesCloseThePanelAndStopTheListener) {
    DebugPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    tapSlot(6);
    EXPECT_EQ(DebugPanel::current(), nullptr);
    for (auto& c : scene->getChildren())
        EXPECT_EQ(dynamic_cast<DebugPanel*>(c.get()), nullptr);
    logRecords(1, 3); // nobody listens any more
    app.step(1);

    ASSERT_NE(openPanel(), nullptr);
    enterProbe();
    EXPECT_EQ(DebugPanel::current(), nullptr);
    logRecords(4, 5);
    app.step(1);
    // A fresh panel of the new scene shows everything since start-up.
    DebugPanel* again = openPanel();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(shown(*again), recs(1, 5));
}

TEST_F(DebugPanelTest, RecordLoggedWhileARecordIsLaidOutFollowsItInOrder) {
    DebugPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // Laying this record out logs a note about the unknown style class, from inside the panel.
    ASSERT("<span class='nope'>styled</span>");
    ASSERT("after");
    app.step(2);
    const auto& all = LogCache::getInstance().getCache(0);
    ASSERT_EQ(all.size(), 3u);
    std::vector<std::string> expected;
    for (auto& r : all)
        expected.push_back(r->msg);
    EXPECT_NE(expected[1].find("can not find style by key:nope"), std::string::npos);
    EXPECT_EQ(shown(*panel), expected);
    EXPECT_EQ(panel->currentIndex(), 3u);
}

TEST_F(DebugPanelTest, NewRecordMovesTheFullListOnlyWhenItIsAtTheBottom) {
    struct Case {
        float scrolledUp;
        bool follows;
    } cases[] = {{0, true}, {4, true}, {6, false}, {120, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scrolledUp);
        LogCache::getInstance().clear();
        logRecords(1, 40);
        enterProbe();
        DebugPanel* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        panel->listView()->setInnerContainerPosition(Vec2(0, -c.scrolledUp));
        auto before = shown(*panel);
        ASSERT("record 41");
        app.step(1);
        if (c.follows) {
            EXPECT_EQ(shown(*panel), recs(17, 41));
            EXPECT_EQ(panel->currentIndex(), 41u);
            EXPECT_FLOAT_EQ(innerY(*panel), 0);
        } else {
            EXPECT_EQ(shown(*panel), before);
            EXPECT_EQ(panel->currentIndex(), 40u);
            EXPECT_FLOAT_EQ(innerY(*panel), -c.scrolledUp);
        }
    }
}

TEST_F(DebugPanelTest, ShortListFollowsOnlyWhenNearTheBottom) {
    logRecords(1, 20); // more than a screen, fewer than the window
    DebugPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_LT(panel->listView()->getContentSize().height, panel->listView()->getInnerContainerSize().height);
    panel->listView()->setInnerContainerPosition(Vec2(0, -50));
    ASSERT("record 21");
    app.step(1);
    EXPECT_EQ(shown(*panel), recs(1, 21)); // appended, but the view stays put
    EXPECT_LT(innerY(*panel), -50);
    panel->listView()->jumpToBottom();
    ASSERT("record 22");
    app.step(1);
    EXPECT_EQ(shown(*panel), recs(1, 22));
    EXPECT_FLOAT_EQ(innerY(*panel), 0);
}

// Drags the list by a whole stroke of 10-point steps, checking after every step that the content
// moved exactly with the finger, also when the window slid under it. Ends without a fling.
void strokeChecked(testing_support::Headless& app, DebugPanel& panel, float fromY, float toY) {
    float dir = toY > fromY ? 1.f : -1.f;
    app.touchDown(320, fromY);
    app.step(1);
    for (float y = fromY + 10 * dir; dir * (toY - y) >= 0; y += 10 * dir) {
        auto& items = panel.listView()->getItems();
        NodePtr ref = items[items.size() / 2];
        float before = ref->convertToWorldSpace(Vec2()).y;
        // The drag itself stops at the ends of the content as it was before the move.
        auto* list = panel.listView();
        float py = list->getInnerContainerPosition().y;
        float minY = std::min(0.f, list->getContentSize().height - list->getInnerContainerSize().height);
        float moved = std::clamp(py + 10 * dir, minY, 0.f) - py;
        app.touchMove(320, y);
        app.step(1);
        if (moved == 0) continue;
        ASSERT_EQ(ref->getParent(), panel.listView()->getInnerContainer());
        EXPECT_NEAR(ref->convertToWorldSpace(Vec2()).y, before + moved, 0.01f);
    }
    app.step(12);
    app.touchUp(320, toY);
    app.step(1);
}

// Scrolls 40 records to the oldest end and back, between two heights inside the list.
void scrollWholeLog(testing_support::Headless& app, DebugPanel& panel, float low, float high) {
    // Towards the oldest records: the finger pulls the content down.
    for (int i = 0; i < 6 && panel.currentIndex() > 25; ++i)
        strokeChecked(app, panel, high, low);
    EXPECT_EQ(panel.currentIndex(), 25u);
    EXPECT_EQ(DebugPanelTest::shown(panel), DebugPanelTest::recs(1, 25));
    EXPECT_EQ(panel.labelsInUse(), DebugPanel::WINDOW_SIZE);

    // A record logged meanwhile is not shown while older ones are read ...
    ASSERT("record 41");
    app.step(1);
    EXPECT_EQ(DebugPanelTest::shown(panel), DebugPanelTest::recs(1, 25));

    // ... and is reached by scrolling back to the newest end.
    for (int i = 0; i < 8 && panel.currentIndex() < 41; ++i)
        strokeChecked(app, panel, low, high);
    EXPECT_EQ(panel.currentIndex(), 41u);
    EXPECT_EQ(DebugPanelTest::shown(panel), DebugPanelTest::recs(17, 41));
}

TEST_F(DebugPanelTest, ScrollingSlidesTheWindowOverTheWholeLogWithoutJumps) {
    logRecords(1, 40);
    DebugPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    scrollWholeLog(app, *panel, 420, 940);
}

// The tall screen has a taller list; its oldest end must be reachable as well.
class DebugPanelTallTest : public DebugPanelTest {
  protected:
    DebugPanelTallTest() : DebugPanelTest(1136) {}
};

TEST_F(DebugPanelTallTest, ScrollingReachesBothEndsOfTheLog) {
    logRecords(1, 40);
    DebugPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->listView()->getContentSize().height, 1136.f * 2 / 3 - 80);
    scrollWholeLog(app, *panel, 480, 1110);
}

TEST_F(DebugPanelTest, ButtonOpensOnShortPressOnly) {
    struct Case {
        int heldFrames;
        bool opens;
    } cases[] = {{0, true}, {17, true}, {18, false}, {60, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heldFrames);
        enterProbe();
        Vec2 p = button()->getPosition();
        app.touchDown(p.x, p.y);
        app.step(c.heldFrames);
        EXPECT_EQ(button()->isDragging(), !c.opens);
        app.touchUp(p.x, p.y);
        app.step(1);
        EXPECT_EQ(DebugPanel::current() != nullptr, c.opens);
        EXPECT_FALSE(button()->isDragging());
    }
}

TEST_F(DebugPanelTest, DraggedButtonStaysFortyFromTheEdgesAndTheNextSceneKeepsIt) {
    EXPECT_EQ(button()->getPosition(), Vec2(40, 480));
    struct Case {
        Vec2 to;
        Vec2 expected;
    } cases[] = {{{0, 960}, {40, 920}}, {{640, 0}, {600, 40}}, {{300, 500}, {300, 500}}};
    for (const Case& c : cases) {
        Vec2 p = button()->getPosition();
        app.touchDown(p.x, p.y);
        app.touchMove(p.x + 30, p.y); // too early: no drag yet
        EXPECT_EQ(button()->getPosition(), p);
        app.step(20);
        app.touchMove(c.to.x, c.to.y);
        app.touchUp(c.to.x, c.to.y);
        app.step(1);
        EXPECT_EQ(button()->getPosition(), c.expected);
        EXPECT_EQ(DebugPanel::current(), nullptr);
        enterProbe();
        EXPECT_EQ(button()->getPosition(), c.expected);
    }
}

TEST_F(DebugPanelTest, OutsideDebugModeScenesHaveNoButton) {
    DEBUG_TAG = false;
    enterProbe();
    EXPECT_EQ(button(), nullptr);
}

} // namespace
