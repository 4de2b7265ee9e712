// A panel with every widget kind, drawn headless: spot checks of what shows, and a screenshot to look at.
#include "engine/widgets/Button.h"
#include "engine/widgets/PanelReader.h"
#include "engine/widgets/TextAtlas.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/TextInput.h"

#include "UiFixture.h"

#include <cstdlib>

using namespace engine;
using namespace engine::widgets;
using testing_support::near;
using ui_test::UiTest;

TEST_F(UiTest, EveryWidgetKindDrawsFromAPanel) {
    auto root = PanelReader::load("tests/fixtures/ui/all_widgets.json");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(app.warnings().empty()) << app.warnings().front();
    scene->addChild(root);
    // Something typed into the field, which keeps the focus (and shows its caret).
    auto field = root->find<TextField>("input_name");
    ASSERT_NE(field, nullptr);
    field->attachWithIME();
    TextInput::feed("Mika 美香");
    app.step();

    // With PIPPALO_SCREENSHOT_DIR set, the frame is kept there for a person to look at.
    if (const char* dir = std::getenv("PIPPALO_SCREENSHOT_DIR")) {
        EXPECT_TRUE(app.screenshot(std::string(dir) + "/ui_all_widgets.png"));
    }

    // The root's background, the enabled button's green and the disabled one's grey.
    EXPECT_TRUE(near(app.pixel(5, 480), Color4B(0x2b, 0x4a, 0x6f, 255)));
    auto ok = root->find<Button>("btn_ok"), off = root->find<Button>("btn_off");
    Vec2 okAt = ok->convertToWorldSpace(Vec2(10, 10)), offAt = off->convertToWorldSpace(Vec2(10, 10));
    EXPECT_TRUE(near(app.pixel(int(okAt.x), int(okAt.y)), Color4B(70, 180, 50, 255), 6));
    EXPECT_TRUE(near(app.pixel(int(offAt.x), int(offAt.y)), Color4B(170, 170, 170, 255), 6));
    // The number label draws its digits in its tint: some yellow inside its box.
    auto score = root->find<TextAtlas>("label_score");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getContentSize(), Size(64, 24));
    int yellow = 0;
    for (int x = 0; x < 64; ++x) {
        Vec2 p = score->convertToWorldSpace(Vec2(float(x), 12));
        Color4B c = app.pixel(int(p.x), int(p.y));
        yellow += c.r > 200 && c.g > 170 && c.b < 120;
    }
    EXPECT_GT(yellow, 8);
}
