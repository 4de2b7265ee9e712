// The slowly filling list: refills at once, new items one per LOAD_TIME with a fade, surplus removal,
// finding items by record, and the release-to-load hint.
#include "src/framework/mComponent/slowListView.h"
#include "common/FrameworkFixture.h"
#include "src/framework/display.h"

using namespace engine;
using testing_support::FrameworkTest;

namespace {

// A global because `Row::create` is static and has no fixture to count in. `SetUp` sets it back to
// 0, so counts do not carry over between tests.
int made = 0;

class Row : public widgets::Layout, public slowListView::Item {
  public:
    static std::shared_ptr<Row> create(const Value& record) {
        ++made;
        auto row = std::make_shared<Row>();
        row->setContentSize(Size(600, 100));
        row->label = display::newText(30, COLOR_BROWN);
        row->label->setPosition(300, 50);
        row->addChild(row->label);
        row->setData(record);
        return row;
    }
    void setData(const Value& record) override {
        ++fills;
        // Records with a name show it and plain values show their text, so the number 7 reads "7".
        label->setString(record.is_object() ? record.value("name", "") : record.dump());
    }
    widgets::TextPtr label;
    int fills = 0;
};

class SlowListTest : public FrameworkTest {
  protected:
    void SetUp() override {
        made = 0;
        scene = display::newScene("Slow");
        app.show(scene);
        list = slowListView::create<Row>(true);
        list->setContentSize(Size(600, 500));
        list->setPosition(20, 200);
        scene->addChild(list);
    }
    static Value records(std::initializer_list<const char*> names) {
        Value v = Value::array();
        for (const char* n : names)
            v.push_back({{"name", n}});
        return v;
    }
    // Reads the list's own `items`, not the children of the list view. Tests that remove items
    // therefore also check `getItems()`, as the two must stay in step. The cast holds because this
    // list is created for `Row` only.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (const auto& n : list->items)
            out.push_back(static_cast<Row*>(n.get())->label->getString());
        return out;
    }
    /// Steps until the list holds `count` items; the number of frames it took.
    int framesUntil(size_t count, int limit = 30) {
        // Steps before it looks, so the answer is at least 1 even if the items are already there,
        // and -1 if the limit runs out.
        for (int f = 1; f <= limit; ++f) {
            app.step();
            if (list->items.size() >= count) return f;
        }
        return -1;
    }
    ScenePtr scene;
    slowListViewPtr list;
};

TEST_F(SlowListTest, NewItemsComeOnePerTenthOfASecondAndFadeIn) {
    list->setData(records({"a", "b", "c"}));
    ASSERT_EQ(list->items.size(), 1u) << "the first item at once";
    EXPECT_TRUE(list->isload);
    EXPECT_EQ(list->items[0]->getOpacity(), 0);
    int gap = framesUntil(2);
    // A tenth of a second is 6 frames at 60 a second, and summing float times can cost one more.
    // The next item must take exactly as long.
    EXPECT_GE(gap, 6);
    EXPECT_LE(gap, 7);
    EXPECT_EQ(list->items[0]->getOpacity(), 255) << "faded in over the load time";
    EXPECT_EQ(framesUntil(3), gap);
    EXPECT_EQ(shown(), (std::vector<std::string>{"a", "b", "c"}));
    // The last item still has to fade in after it is added, and `isload` is cleared only when that
    // is over.
    app.step(8);
    EXPECT_FALSE(list->isload);
    EXPECT_EQ(list->getItems().size(), 3u);
}

TEST_F(SlowListTest, ExistingItemsAreRefilledAtOnceAndSurplusGoes) {
    list->setData(records({"a", "b", "c"}));
    framesUntil(3);
    app.step(8);
    // Three rows exist, so v, w and x go into them and y is made in the same call, as the first
    // new item of a pass does not wait. Only z takes a load time, which brings `made` to 5.
    list->setData(records({"v", "w", "x", "y", "z"}));
    EXPECT_EQ(shown(), (std::vector<std::string>{"v", "w", "x", "y"})) << "three refilled, the fourth made";
    EXPECT_EQ(made, 4);
    framesUntil(5);
    EXPECT_EQ(shown(), (std::vector<std::string>{"v", "w", "x", "y", "z"}));
    app.step(8);

    // No frame is stepped here: the three surplus rows have to be gone when the call returns.
    list->setData(records({"p", "q"}));
    EXPECT_EQ(shown(), (std::vector<std::string>{"p", "q"}));
    EXPECT_EQ(list->getItems().size(), 2u) << "the surplus left the list view too";
    EXPECT_EQ(made, 5) << "nothing made for a refill";

    // An empty array is a valid refill that clears both lists and leaves no loading pass running.
    list->setData(Value::array());
    EXPECT_TRUE(list->items.empty());
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_FALSE(list->isload);
}

TEST_F(SlowListTest, NewRecordsDuringAPassReachEveryItem) {
    list->setData(records({"a", "b", "c", "d"}));
    framesUntil(2);
    // Two of four rows exist, with c and d still to come. The new records refill both rows and add
    // z at once.
    list->setData(records({"x", "y", "z"}));
    EXPECT_EQ(shown(), (std::vector<std::string>{"x", "y", "z"}));
    // Thirty frames are enough for several more load times, so a surviving earlier pass would have
    // added its rows by now.
    app.step(30);
    EXPECT_EQ(shown(), (std::vector<std::string>{"x", "y", "z"})) << "the earlier pass does not carry on";
}

TEST_F(SlowListTest, ItemsAreFoundAndRemovedByRecordOrPosition) {
    Value data = records({"a", "b", "c"});
    data.push_back(7);
    list->setData(data);
    framesUntil(4);
    // The record is built anew here, so it is matched by its content and not by identity.
    EXPECT_EQ(list->getItem(Value{{"name", "b"}}), list->items[1]);
    EXPECT_EQ(list->getItem(Value(7)), list->items[3]) << "plain values too";
    EXPECT_FALSE(list->getItem(Value{{"name", "zz"}}));
    list->removeItem(Value{{"name", "b"}});
    EXPECT_EQ(shown(), (std::vector<std::string>{"a", "c", "7"}));
    EXPECT_EQ(list->getItems().size(), 3u);

    std::vector<std::string> console;
    setConsoleSink([&](const std::string& line) { console.push_back(line); });
    // Three items are left and positions count from 1, so 4 lies just past the end and 0 just
    // before the start. Each call logs one line and removes nothing.
    list->removeItemByIndex(4);
    list->removeItemByIndex(0);
    EXPECT_EQ(console,
              std::vector<std::string>(2, "----------slowListView:removeItemByIndex --item index is error "));
    list->removeItemByIndex(1);
    EXPECT_EQ(shown(), (std::vector<std::string>{"c", "7"}));
}

TEST_F(SlowListTest, PullingPastTheEndAsksForMoreOncePerLoad) {
    int loads = 0;
    auto hint = ListLoadingItem::create(600);
    list->setLoadingItem(hint, [&] { ++loads; });
    list->setData(records({"a", "b", "c", "d", "e", "f"}));
    framesUntil(6);
    app.step(10);
    // The hint is a child of the list view but not one of `items`, which is why waiting for 6
    // items works with the hint in place.
    EXPECT_EQ(list->getItems().back(), hint) << "the hint stays last";
    EXPECT_EQ(hint->getText()->getString(), "松开加载数据");
    list->jumpToBottom();
    app.step();

    // Drags in ten moves with a frame after each, so the list follows as it would under a finger.
    // The 30 frames after the release let it settle before the next pull.
    auto pull = [&](float distance) {
        app.touchDown(320, 300);
        for (int i = 1; i <= 10; ++i) {
            app.touchMove(320, 300 + distance * float(i) / 10);
            app.step();
        }
        app.touchUp(320, 300 + distance);
        app.step(30);
    };
    pull(100); // the content follows at half speed past the end: not far enough
    EXPECT_EQ(loads, 0);
    pull(400);
    EXPECT_EQ(loads, 1);
    pull(400);
    EXPECT_EQ(loads, 1) << "no second request before the records arrive";
    // New records arm the hint again. The 8 children checked below are 7 rows and the hint, which
    // has to stay behind the row just added.
    list->setData(records({"a", "b", "c", "d", "e", "f", "g"}));
    framesUntil(7);
    app.step(10);
    EXPECT_EQ(list->getItems().size(), 8u);
    EXPECT_EQ(list->getItems().back(), hint);
    list->jumpToBottom();
    pull(400);
    EXPECT_EQ(loads, 2);
}

} // namespace
