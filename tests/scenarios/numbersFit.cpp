// Every number display holds its largest real value inside its frame at both screen heights: best
// score and game score to 10 digits, coins to 9, prop counts to 999. When PIPPALO_PANEL_SHOTS names
// a folder, the screens are saved there for review.
#include "game/ui/scene/main/PropSceneFixture.h"
#include "src/app/data/play.h"
#include "src/framework/GlobalEnum.h"
#include "src/ui/scene/luck/LuckScene.h"
#include "src/ui/scene/main/PropScene.h"
#include "src/ui/scene/main/mainScene.h"
#include "src/ui/view/resultView.h"

#include "engine/widgets/Text.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using namespace engine;
using testing_support::MenuSceneTest;

namespace {

// Both limits are strings because they are written to the store and compared with the label text
// as they are: ten nines for scores, nine for coins.
const std::string LONGEST_SCORE = "9999999999";
const std::string LONGEST_COINS = "999999999";

/// A node's rectangle as drawn, in world space.
Rect drawn(const Node& n) {
    const Size s = n.getContentSize();
    // Two opposite corners are converted and then sorted with min and fabs, so a node mirrored by
    // a negative scale still gives a positive width and height. For a rotated node this would be
    // only the box spanned by those two corners.
    Vec2 a = n.convertToWorldSpace(Vec2(0, 0)), b = n.convertToWorldSpace(Vec2(s.width, s.height));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

// The test parameter is the screen height. It goes to the base fixture's constructor, and the
// helpers repeat it in failure traces and picture names.
class NumbersFit : public MenuSceneTest, public ::testing::WithParamInterface<int> {
  protected:
    NumbersFit() : MenuSceneTest(GetParam()) {}

    void SetUp() override {
        MenuSceneTest::SetUp();
        Command->loadAnimation();
        // The store is filled here, before a test body enters its scene, so the scenes start from
        // the long numbers.
        store->setStringForKey("MAX_SCORE", LONGEST_SCORE);
        store->setStringForKey("PLAY_COIN", LONGEST_COINS);
        // Builds a flat list of id and count pairs: "1,999,2,999,3,100,4,999" and so on up to id
        // 12. The empty check keeps a comma from leading the list.
        std::string props;
        for (int id = 1; id <= 12; ++id)
            props += (props.empty() ? "" : ",") + std::to_string(id) + (id == 3 ? ",100" : ",999");
        store->setStringForKey("PLAY_PROP", props);
    }

    /// The text shows the value, lies inside its frame and right of its neighbour, and stays
    /// readable (not shrunk below half its size).
    void expectFits(const Node& root, const std::string& label, const std::string& value, const Node& frame,
                    const Node* neighbour = nullptr) {
        SCOPED_TRACE(label + " at height " + std::to_string(GetParam()));
        auto text = std::dynamic_pointer_cast<widgets::Text>(root.findDescendantByName(label));
        // A failed ASSERT leaves only this helper; the calling test carries on with its next
        // label.
        ASSERT_TRUE(text);
        EXPECT_EQ(text->getString(), value);
        Rect t = drawn(*text), f = drawn(frame);
        EXPECT_GE(t.getMinX(), f.getMinX()) << "sticks out on the left";
        EXPECT_LE(t.getMaxX(), f.getMaxX()) << "sticks out on the right";
        // Vertically one unit of overhang is tolerated, while the left and right edges get no
        // slack.
        EXPECT_GE(t.getMinY(), f.getMinY() - 1) << "sticks out below";
        EXPECT_LE(t.getMaxY(), f.getMaxY() + 1) << "sticks out above";
        if (neighbour) {
            // Touching edges pass; only a real overlap fails.
            EXPECT_GE(t.getMinX(), drawn(*neighbour).getMaxX()) << "runs into its neighbour";
        }
        EXPECT_GE(text->getScale(), 0.5f) << "too small to read";
    }
    // Finds the frame and neighbour by name, then hands over to the overload above. A neighbour
    // that is named but not found fails the check instead of silently skipping it.
    void expectFits(const Node& root, const std::string& label, const std::string& value,
                    const std::string& frame, const std::string& neighbour = "") {
        auto f = root.findDescendantByName(frame);
        ASSERT_TRUE(f) << frame;
        auto n = neighbour.empty() ? nullptr : root.findDescendantByName(neighbour);
        ASSERT_TRUE(neighbour.empty() || n) << neighbour;
        expectFits(root, label, value, *f, n.get());
    }
    void shot(const std::string& name) {
        const char* dir = std::getenv("PIPPALO_PANEL_SHOTS");
        // Without the variable no picture is taken and no extra frame is stepped.
        if (!dir) return;
        std::filesystem::create_directories(dir);
        app.step();
        EXPECT_TRUE(app.screenshot(std::string(dir) + "/numbers_" + name + "_" + std::to_string(GetParam()) +
                                   ".png"));
    }
};

TEST_P(NumbersFit, PropSelectionBestScoreCoinsAndPropCounts) {
    auto* scene = enter<PropScene>(PROP_SCENE);
    ASSERT_TRUE(scene);
    const Node& root = *scene->jsonLayout;
    expectFits(root, "label_score", LONGEST_SCORE, "img_bestplate", "img_bestcap");
    expectFits(root, "label_coin", LONGEST_COINS, "img_coinplate", "img_coin");
    // One tile for each of the twelve ids stored in SetUp.
    ASSERT_EQ(scene->shopControls.size(), 12u);
    for (auto& tile : scene->shopControls) {
        ASSERT_TRUE(tile->text);
        // The badge is the text's parent node, and here all four edges are checked without slack.
        const Node& badge = *tile->text->getParent();
        Rect t = drawn(*tile->text), b = drawn(badge);
        EXPECT_TRUE(t.getMinX() >= b.getMinX() && t.getMaxX() <= b.getMaxX() && t.getMinY() >= b.getMinY() &&
                    t.getMaxY() <= b.getMaxY())
            << tile->sid << ": " << tile->text->getString() << " spills out of its badge";
        EXPECT_GE(tile->text->getScale(), 0.5f);
    }
    shot("props");
}

TEST_P(NumbersFit, LuckyDrawCoins) {
    auto* scene = enter<LuckScene>(LUCK_SCENE);
    ASSERT_TRUE(scene);
    expectFits(*scene->jsonLayout, "label_coin", LONGEST_COINS, "img_coinplate", "img_coin");
    shot("luck");
}

TEST_P(NumbersFit, PlayScoreAndTheResult) {
    player();
    display::enterScene(MAIN_SCENE, Value::array({"", ""}));
    app.step();
    auto* s = dynamic_cast<mainScene*>(display::getRunningScene());
    ASSERT_TRUE(s);
    // 9999999899 + 100 = 9999999999, the longest score. A double holds whole numbers of this size
    // exactly, so no digit is lost.
    s->state.socre = 9999999899.0;
    s->addScore(1); // 100 points more
    expectFits(*s->jsonLayout, "label_score", LONGEST_SCORE, "img_scoreplate", "img_scorecap");
    // The largest pop-up: a fever ball under both score props in fever time on a long combo.
    s->createScoreFont(10000 * 12 * 6.4);
    auto popup = s->fontLayout->getChildByName("number");
    ASSERT_TRUE(popup);
    // 10000 * 12 = 120000, and 120000 * 6.4 = 768000.
    EXPECT_EQ(popup->getInspectText(), "768000");
    EXPECT_LE(drawn(*popup).getMaxX(), float(UI_VSIZE.w)) << "the points run off the screen";
    EXPECT_GE(popup->getScale(), 0.5f);
    shot("play");

    // The view is built directly with the largest values, independent of the game above. The local
    // pointer keeps it alive while its panel is measured.
    auto result = std::make_shared<resultView>(9999999999.0, 999999, 999999999);
    result->show();
    // drawn() measures the current transform, so the frames must pass before the labels are
    // checked.
    app.step(POP_FRAMES);
    const Node& root = *result->basepanel;
    expectFits(root, "label_score", LONGEST_SCORE, "img_scoreplate");
    expectFits(root, "label_combo", "999999", "img_row_combo", "img_cap_combo");
    expectFits(root, "label_coin", LONGEST_COINS, "img_row_coin", "img_coin");
    shot("result");
}

// Each test above runs twice, once per height.
INSTANTIATE_TEST_SUITE_P(Heights, NumbersFit, ::testing::Values(960, 1136));

} // namespace
