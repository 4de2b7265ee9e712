// Panels read from JSON: names, sizes and images of a small fixture, every widget kind, and what bad
// input gives.
#include "engine/widgets/PanelReader.h"

#include "engine/scene/Sprite.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/CheckBox.h"
#include "engine/widgets/ImageView.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/ListView.h"
#include "engine/widgets/LoadingBar.h"
#include "engine/widgets/PageView.h"
#include "engine/widgets/Scale9Sprite.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/TextAtlas.h"
#include "engine/widgets/TextField.h"

#include <typeindex>

#include "UiFixture.h"

using namespace engine;
using namespace engine::widgets;
using ui_test::UiTest;

// Loads panels from fixture files and inline JSON and inspects the resulting node trees together
// with the warnings the engine collected. Unreadable input or an unusable root gives a null panel,
// while a fault in a single widget or field costs only that part and leaves a warning. The second
// argument of the string loader is the name that warnings quote, so each test can tell its own
// messages apart. The last test walks a table of type names and checks the class and anchor built
// for each.
TEST_F(UiTest, PanelFromFixtureHasItsWidgetsSizesAndImages) {
    Size design;
    auto root = PanelReader::load("tests/fixtures/ui/small.json", &design);
    ASSERT_NE(root, nullptr);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(app.warnings().empty()) << app.warnings().front();
    // The design size comes back through the pointer passed to load and is separate from the
    // root's own size, checked below.
    EXPECT_EQ(design, Size(640, 960));
    EXPECT_EQ(root->getName(), "Small_Panel");
    EXPECT_EQ(root->getKind(), WidgetKind::Layout);
    EXPECT_EQ(root->getContentSize(), Size(400, 300));
    EXPECT_EQ(root->getInspectFrame(), "panel_bg.png");

    auto title = root->find<Text>("label_title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "##100");
    EXPECT_EQ(title->getFontSize(), 28);
    EXPECT_EQ(title->getTextColor(), Color4B(0x48, 0x1e, 0x05, 255));
    EXPECT_GT(title->getContentSize().width, 40);

    auto ok = root->find<Button>("btn_ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getContentSize(), Size(120, 48)); // the normal image's size
    EXPECT_EQ(ok->getNormalImageName(), "btn_green.png");
    EXPECT_EQ(ok->getDisabledImageName(), "btn_grey.png");
    EXPECT_EQ(ok->getInspectText(), "OK");
    EXPECT_TRUE(ok->isPressedActionEnabled());
    EXPECT_TRUE(ok->isTouchEnabled());
    EXPECT_EQ(ok->getLocalZOrder(), 3);
    EXPECT_EQ(ok->getAnchorPoint(), Vec2(0.5f, 0.5f));

    auto photo = root->find<ImageView>("img_photo");
    ASSERT_NE(photo, nullptr);
    // An image from a loose file is reported by its path, whereas the root's background above is
    // reported by its bare frame name.
    EXPECT_EQ(photo->getInspectFrame(), "tests/fixtures/ui/photo.png");
    EXPECT_EQ(photo->getContentSize(), Size(64, 48));
    EXPECT_EQ(photo->getAnchorPoint(), Vec2(0, 0));

    // Found below a hidden layout; nine-sliced to its given size.
    auto deep = root->find<ImageView>("img_deep");
    ASSERT_NE(deep, nullptr);
    // Look-up by name also finds widgets that are not visible.
    EXPECT_FALSE(root->find<Layout>("box")->isVisible());
    EXPECT_EQ(deep->getContentSize(), Size(60, 30));
    EXPECT_EQ(deep->getRotation(), 90);
    EXPECT_EQ(deep->getScale(), 2);
    EXPECT_EQ(deep->getOpacity(), 128);
    EXPECT_TRUE(deep->isScale9Enabled());
}

TEST_F(UiTest, MalformedPanelWarnsWithFileAndPositionAndGivesNothing) {
    auto root = PanelReader::load("tests/fixtures/ui/malformed.json");
    EXPECT_EQ(root, nullptr);
    // Exactly one warning, and fatal if not, because the next line reads the first element.
    ASSERT_EQ(app.warnings().size(), 1u);
    const std::string& w = app.warnings()[0];
    EXPECT_NE(w.find("tests/fixtures/ui/malformed.json"), std::string::npos) << w;
    EXPECT_NE(w.find("line 8, column 7"), std::string::npos) << w; // the second widget, where a comma belongs

    EXPECT_EQ(PanelReader::load("tests/fixtures/ui/no_such_panel.json"), nullptr);
    // A missing file is reported by name too, so null is not the only sign of it.
    EXPECT_TRUE(warned("no_such_panel.json"));
}

TEST_F(UiTest, PanelReaderSkipsUnknownWidgetsAndKeepsGoingOnMissingImages) {
    const char* json = R"({
      "designSize": [320, 480],
      "root": {"type": "Layout", "children": [
        {"type": "Gizmo", "name": "mystery", "children": [{"type": "Button", "name": "btn_inside"}]},
        {"type": "ImageView", "name": "img_missing", "image": "nope.png"},
        {"type": "Button", "name": "btn_after", "position": "here"}
      ]}
    })";
    auto root = PanelReader::loadFromString(json, "inline.json");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getContentSize(), Size(320, 480)); // the root takes the design size
    EXPECT_TRUE(warned("unknown widget type 'Gizmo'"));
    EXPECT_EQ(root->getWidgetByName("mystery"), nullptr);
    EXPECT_EQ(root->getWidgetByName("btn_inside"), nullptr); // skipped with its children
    EXPECT_TRUE(warned("nope.png"));
    auto missing = root->find<ImageView>("img_missing");
    ASSERT_NE(missing, nullptr);
    // The widget is kept without its image and reports an empty frame name.
    EXPECT_EQ(missing->getInspectFrame(), "");
    EXPECT_TRUE(warned("'position' must be a list of 2 numbers"));
    // A bad position costs the button only its position, not its place in the tree.
    EXPECT_NE(root->getWidgetByName("btn_after"), nullptr);

    // Without a design size or with a root that is not a widget there is no panel.
    EXPECT_EQ(PanelReader::loadFromString(R"({"root": {"type": "Layout"}})", "a.json"), nullptr);
    // Sprite is accepted as a child type, as the table in the last test shows, but it is not a
    // widget and so cannot be the root. The design size is valid here, leaving the root as the
    // only fault.
    EXPECT_EQ(PanelReader::loadFromString(R"({"designSize": [1, 1], "root": {"type": "Sprite"}})", "b.json"),
              nullptr);
    // Valid JSON whose top level is a list rather than an object.
    EXPECT_EQ(PanelReader::loadFromString("[1, 2]", "c.json"), nullptr);
}

// Numbers no double holds make the file unreadable; numbers beyond 1e9 or outside a field's range warn
// and take the default; nesting deeper than the reader allows is cut off with a warning.
TEST_F(UiTest, OutOfRangeNumbersAndDeepNestingWarnAndNeverCrash) {
    // 1e999 is beyond the largest double, about 1.8e308, so the whole file is refused, unlike the
    // large but representable numbers below.
    EXPECT_EQ(
        PanelReader::loadFromString(R"({"designSize": [1e999, 1], "root": {"type": "Layout"}})", "huge.json"),
        nullptr);
    EXPECT_TRUE(warned("panel huge.json: unreadable JSON"));

    // These values all fit a double, so the file is read and each bad field is handled by itself.
    // The gravity of -7 is small enough as a number but outside its own range of 0 to 5.
    auto root = PanelReader::loadFromString(R"({
      "designSize": [320, 480],
      "root": {"type": "Layout", "children": [
        {"type": "Button", "name": "btn_far", "tag": 1e300, "zOrder": -1e30, "position": [1e300, 5]},
        {"type": "ListView", "name": "list", "direction": 1e20, "gravity": -7},
        {"type": "TextField", "name": "field", "maxLength": 1e12, "inputMode": 9.5e9}
      ]}
    })",
                                            "far.json");
    ASSERT_NE(root, nullptr);
    auto far = root->getWidgetByName("btn_far");
    ASSERT_NE(far, nullptr);
    // The defaults: -1 for the tag and 0 for the z-order.
    EXPECT_EQ(far->getTag(), -1);
    EXPECT_EQ(far->getLocalZOrder(), 0);
    // One bad number rejects the whole pair: the valid 5 is not kept as y.
    EXPECT_EQ(far->getPosition(), Vec2(0, 0));
    EXPECT_TRUE(warned("widget 'btn_far': 'tag' is out of range"));
    EXPECT_TRUE(warned("widget 'btn_far': 'position' must be a list of 2 numbers"));
    EXPECT_TRUE(warned("widget 'list': 'direction' is out of range"));
    EXPECT_TRUE(warned("widget 'list': 'gravity' must be 0 to 5"));
    EXPECT_TRUE(warned("widget 'field': 'maxLength' is out of range"));

    // 100,000 levels, built only down to the limit.
    std::string deep;
    const int levels = 100000;
    // Opens 100,000 nested nodes, puts one more at the bottom, then closes each in turn, so the
    // text is well-formed JSON and only its depth is unusual.
    for (int i = 0; i < levels; ++i)
        deep += R"({"type": "Node", "name": "n", "children": [)";
    deep += R"({"type": "Node", "name": "bottom"})";
    for (int i = 0; i < levels; ++i)
        deep += "]}";
    auto nested = PanelReader::loadFromString(
        R"({"designSize": [1, 1], "root": {"type": "Layout", "children": [)" + deep + "]}}", "deep.json");
    // Too much depth does not void the panel; the levels within the limit are still returned.
    ASSERT_NE(nested, nullptr);
    EXPECT_TRUE(warned("panel deep.json, widget 'n': widgets nest deeper than 64 levels"));
    int depth = 0;
    // Follows the first child down from the root, counting one step per level. The raw pointers
    // stay valid because nested owns the tree.
    for (engine::Node* n = nested.get(); !n->getChildren().empty(); n = n->getChildren().front().get())
        ++depth;
    // The root is not counted: 64 nodes hang below it, and the one named bottom is never reached.
    EXPECT_EQ(depth, 64);
}

// Every type name of PANELS.md builds its own kind, with the default anchor the format gives it.
TEST_F(UiTest, EveryWidgetTypeBuildsItsKindWithItsDefaultAnchor) {
    const Vec2 corner(0, 0), centre(0.5f, 0.5f);
    const struct {
        const char* type;
        // Wraps the type_info, which cannot be copied, so that it can be stored in the table and
        // compared.
        std::type_index kind;
        Vec2 anchor;
    } cases[] = {
        {"Node", typeid(engine::Node), corner},
        {"Layout", typeid(Layout), corner},
        {"ScrollView", typeid(ScrollView), corner},
        {"ListView", typeid(ListView), corner},
        {"PageView", typeid(PageView), corner},
        {"ImageView", typeid(ImageView), centre},
        {"Button", typeid(Button), centre},
        {"CheckBox", typeid(CheckBox), centre},
        {"Text", typeid(Text), centre},
        {"Label", typeid(Text), centre},
        {"TextField", typeid(TextField), centre},
        {"TextAtlas", typeid(TextAtlas), centre},
        {"LoadingBar", typeid(LoadingBar), centre},
        {"NineSlice", typeid(Scale9Sprite), centre},
        {"Sprite", typeid(engine::Sprite), centre},
    };
    for (const auto& c : cases) {
        // Names the type in any failure inside the loop.
        SCOPED_TRACE(c.type);
        // Splices the type name into a minimal panel whose root is a layout, as some of the types
        // cannot be a root themselves.
        std::string json =
            std::string(R"({"designSize": [100, 100], "root": {"type": "Layout", "children": [)") +
            R"({"type": ")" + c.type + R"(", "name": "w"}]}})";
        auto root = PanelReader::loadFromString(json, "kinds.json");
        ASSERT_NE(root, nullptr);
        // Searches nodes rather than widgets, because Node and Sprite are in the table and are not
        // widgets.
        engine::NodePtr w = root->findDescendantByName("w");
        ASSERT_NE(w, nullptr);
        const engine::Node& node = *w;
        // typeid on a reference to a polymorphic object gives its actual class, so a base or
        // derived class in place of the expected one fails.
        EXPECT_EQ(std::type_index(typeid(node)), c.kind);
        EXPECT_EQ(w->getAnchorPoint(), c.anchor);
    }
}
