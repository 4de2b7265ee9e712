// getChild: texts of a panel in the default font and the chosen language, prepared only once.
#include "src/framework/studio/UILayerExtend.h"
#include "common/FrameworkFixture.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/PanelReader.h"
#include "engine/widgets/Text.h"

using testing_support::FrameworkTest;
using namespace engine;

namespace {
// Checks how children fetched by name from a loaded panel are prepared on the way out: ids in
// their text are translated, their font is replaced and buttons get their pressed effect. The
// small panel described here is loaded anew by each test, so preparation starts fresh. The last
// test covers names that match nothing, where the debug switch decides between a null result and
// an exception.
const char* PANEL = R"({
  "designSize": [640, 960],
  "root": {"type": "Layout", "name": "root", "size": [640, 960], "children": [
    {"type": "Text", "name": "label_ok", "text": "##101", "font": "Serif", "fontSize": 20},
    {"type": "Text", "name": "label_plain", "text": "Score", "font": "Serif", "fontSize": 20},
    {"type": "Button", "name": "btn_bare", "size": [80, 40]}
  ]}
})";
} // namespace

TEST_F(FrameworkTest, GetChildTranslatesOnceAndSetsTheDefaultFont) {
    auto panel = widgets::PanelReader::loadFromString(PANEL, "fixture");
    ASSERT_NE(panel, nullptr);
    auto ok = UILayerExtend::getChildAs<widgets::Text>(panel.get(), "label_ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getString(), "知道了");
    // The panel asks for Serif, so this shows that the font was replaced.
    EXPECT_EQ(ok->getFontName(), DEFAULT_FONT);
    auto plain = UILayerExtend::getChildAs<widgets::Text>(panel.get(), "label_plain");
    EXPECT_EQ(plain->getString(), "Score");
    EXPECT_EQ(plain->getFontName(), DEFAULT_FONT);
    // A text that happens to look like an id after translation is not translated again.
    ok->setString("##102");
    // The second fetch returns the same node and must leave its text alone, or "##102" would be
    // looked up as an id.
    EXPECT_EQ(UILayerExtend::getChild(panel.get(), "label_ok"), ok);
    EXPECT_EQ(ok->getString(), "##102");
    auto bare = UILayerExtend::getChildAs<widgets::Button>(panel.get(), "btn_bare");
    ASSERT_NE(bare, nullptr);
    // The panel does not ask for the pressed effect; fetching the button turned it on.
    EXPECT_TRUE(bare->isPressedActionEnabled());
}

TEST_F(FrameworkTest, GetChildOfAMissingNameRaisesOnlyInDebugMode) {
    auto panel = widgets::PanelReader::loadFromString(PANEL, "fixture");
    EXPECT_EQ(UILayerExtend::getChild(panel.get(), "nope"), nullptr);
    // No name at all is treated like an unknown one.
    EXPECT_EQ(UILayerExtend::getChild(panel.get(), std::nullopt), nullptr);
    DEBUG_TAG = true;
    try {
        UIWidgetExtend::getChild(panel.get(), "nope");
        // Reached only when nothing was thrown, so a silent null also fails the test.
        FAIL() << "expected a raise in debug mode";
    } catch (const DebugError& e) {
        EXPECT_STREQ(e.what(), "<UIWidgetExtend> can not getChildByName with nope");
    }
    EXPECT_THROW(UILayerExtend::getChild(panel.get(), std::nullopt), DebugError);
}
