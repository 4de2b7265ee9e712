// The desktop's ranking view at both design heights: rows best first with medals, dates and the
// newest one marked, in both languages; a long score shrunk evenly inside its column; the empty ranking; the
// close button.
#include "src/ui/view/RankingView.h"

#include "engine/widgets/ImageView.h"
#include "engine/widgets/Text.h"
#include "game/ui/view/ViewFixture.h"
#include "src/app/data/play.h"

#include <algorithm>

using namespace engine;
using testing_support::ViewTest;

namespace {

// A view is opened over the running scene with rows made up by the test, given enough frames to
// bring them in, and then read back widget by widget. Texts, frames and visibility are compared
// with the rows passed in, while the layout is checked through boxes in design coordinates, so
// scaling counts. Each round closes its view and lets the closing play out before the next one
// opens.
constexpr int RANK_FILL_FRAMES = 13 + 11 * 6; // the pop-in, then one row every 0.1 s

/// A drawn rectangle in design coordinates.
struct RankBox {
    // The y axis points up, so bottom is the smaller of the two heights.
    float left, bottom, right, top;
};

// Converts two opposite corners, so the scale of the node and of its parents is included. Sorting
// the edges keeps left below right even for a mirrored node; a rotated node would need all four
// corners.
RankBox rankWorldBox(Node* n) {
    Size s = n->getContentSize();
    Vec2 a = n->convertToWorldSpace(Vec2(0, 0)), b = n->convertToWorldSpace(Vec2(s.width, s.height));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The default type is enough for frame and visibility checks; reading a string needs widgets::Text
// named by the caller.
template <class T = widgets::Widget> std::shared_ptr<T> rankPart(Node* root, const std::string& name) {
    return UILayerExtend::getChildAs<T>(root, name);
}

class RankingViewTest : public ViewTest, public ::testing::WithParamInterface<int> {
  protected:
    RankingViewTest() : ViewTest(GetParam()) {}

    // The language is set before the view is built and shown, because the title and the mark for
    // the newest row depend on it. The member keeps the view alive after this returns.
    void open(std::vector<RankingView::Row> rows, const std::string& language) {
        Player->setlanguage(language);
        view = std::make_shared<RankingView>(std::move(rows));
        view->show();
        // The 79 frames are 13 for the pop-in and 66 for rows at six frames each, one row more
        // than the ten used here. A longer ranking would need more frames, or its last rows would
        // be missing.
        app.step(RANK_FILL_FRAMES);
    }
    // A raw pointer into the current panel: fetch it again after each open().
    Node* root() { return view->basepanel.get(); }
    /// Fails the test unless the node is drawn wholly on the screen.
    void expectOnScreen(Node* n, const std::string& what) {
        RankBox b = rankWorldBox(n);
        EXPECT_GE(b.left, 0) << what;
        EXPECT_GE(b.bottom, 0) << what;
        EXPECT_LE(b.right, 640) << what;
        EXPECT_LE(b.top, float(GetParam())) << what;
    }

    std::shared_ptr<RankingView> view;
};

// Already in the order the view should show. The rows cover a ten-digit score, a tie at 5000 where
// the later game is the marked one, and a fraction. The marked row is fifth, so mark and medal do
// not meet here; the times lie one day apart.
const std::vector<RankingView::Row> RANK_TEN = {
    {"9999999999", 1767225600, false}, {"12000", 1767312000, false}, {"8000", 1767398400, false},
    {"5000", 1767484800, false},       {"5000", 1767571200, true},   {"4000", 1767657600, false},
    {"1200", 1767744000, false},       {"777", 1767830400, false},   {"300", 1767916800, false},
    {"42.5", 1768003200, false},
};

} // namespace

TEST_P(RankingViewTest, TheRowsShowBestFirstWithMedalsDatesAndTheNewestMarkedInEitherLanguage) {
    for (const char* language : {"en", "jp"}) {
        SCOPED_TRACE(language);
        open(RANK_TEN, language);
        const bool en = std::string(language) == "en";
        EXPECT_EQ(rankPart(root(), "img_title")->getInspectFrame(),
                  en ? "rank_title_en.png" : "rank_title_jp.png");
        EXPECT_FALSE(rankPart(root(), "label_empty")->isVisible());
        EXPECT_FALSE(rankPart(root(), "img_empty")->isVisible());
        ASSERT_TRUE(view->list);
        // Must stop the test on failure, since the loop below indexes the items by the size of
        // RANK_TEN.
        ASSERT_EQ(view->list->items.size(), RANK_TEN.size()) << "every row has come in";
        expectOnScreen(rankPart(root(), "img_bg").get(), "the panel");
        expectOnScreen(rankPart(root(), "btn_close").get(), "the close button");
        RankBox list = rankWorldBox(view->list.get());
        // Holds the lower edge of the row before, beginning with the top of the list, so each row
        // must start at or below the end of the last one.
        float above = list.top;
        for (size_t i = 0; i < RANK_TEN.size(); ++i) {
            SCOPED_TRACE(i + 1);
            Node* item = view->list->items[i].get();
            RankBox row = rankWorldBox(item);
            EXPECT_LE(row.top, above) << "rows go down the list in order";
            EXPECT_GE(row.bottom, list.bottom - 0.5f) << "all ten rows fit without scrolling";
            above = row.bottom;
            EXPECT_EQ(rankPart<widgets::Text>(item, "label_score")->getString(), RANK_TEN[i].score);
            // The expected text comes from the view's own dateText(), so this checks that each row
            // carries its own time, not how a date is written.
            EXPECT_EQ(rankPart<widgets::Text>(item, "label_date")->getString(),
                      RankingView::dateText(RANK_TEN[i].time));
            // The index starts at 0, so places 1 to 3 get a medal and place 4 is the first to show
            // its number.
            bool medal = i < 3;
            EXPECT_EQ(rankPart(item, "img_medal")->isVisible(), medal);
            EXPECT_EQ(rankPart(item, "label_place")->isVisible(), !medal);
            if (medal) {
                EXPECT_EQ(rankPart(item, "img_medal")->getInspectFrame(),
                          "rank_medal_" + std::to_string(i + 1) + ".png");
            } else {
                EXPECT_EQ(rankPart<widgets::Text>(item, "label_place")->getString(), std::to_string(i + 1));
            }
            EXPECT_EQ(rankPart(item, "img_new")->isVisible(), RANK_TEN[i].newest);
            EXPECT_EQ(rankPart(item, "img_row")->getInspectFrame(),
                      RANK_TEN[i].newest ? "rank_row_new.png" : "rank_row.png");
            if (RANK_TEN[i].newest) {
                EXPECT_EQ(rankPart(item, "img_new")->getInspectFrame(),
                          en ? "rank_new_en.png" : "rank_new_jp.png");
            }
        }
        view->close();
        app.step(10);
    }
}

TEST_P(RankingViewTest, ALongScoreShrinksEvenlyInsideItsColumn) {
    for (const char* score : {"9999999999", "88888888888888", "1234567890123456789012345678901234567"}) {
        SCOPED_TRACE(score);
        // The long score is both first and newest, so medal, score, date and mark all share one
        // row, the tightest case.
        open({{score, 1767225600, true}, {"1", 1767225600, false}}, "en");
        ASSERT_TRUE(view->list);
        ASSERT_EQ(view->list->items.size(), 2u);
        Node* item = view->list->items[0].get();
        RankBox text = rankWorldBox(rankPart(item, "label_score").get());
        RankBox medal = rankWorldBox(rankPart(item, "img_medal").get());
        RankBox date = rankWorldBox(rankPart(item, "label_date").get());
        RankBox row = rankWorldBox(item);
        // The box is measured after scaling, so this is the drawn width; half a unit is left for
        // rounding.
        EXPECT_LE(text.right - text.left, RankingView::SCORE_WIDTH + 0.5f);
        EXPECT_GT(text.left, medal.right) << "clear of the medal";
        EXPECT_LT(text.right, date.left) << "clear of the date";
        // The date may reach up to 8 units into the box of the mark.
        EXPECT_LE(date.right, rankWorldBox(rankPart(item, "img_new").get()).left + 8)
            << "the date clear of the mark";
        EXPECT_LE(text.top, row.top);
        EXPECT_GE(text.bottom, row.bottom);
        // The full string must survive: the label gets smaller, it is not cut.
        EXPECT_EQ(rankPart<widgets::Text>(item, "label_score")->getString(), score) << "all digits shown";
        auto label = rankPart<widgets::Text>(item, "label_score");
        EXPECT_FLOAT_EQ(label->getScaleX(), label->getScaleY()) << "shrunk evenly, as the other numbers are";
        view->close();
        app.step(10);
    }
}

TEST_P(RankingViewTest, AnEmptyRankingSaysNoGamesYetAndTheCloseButtonClosesIt) {
    for (const char* language : {"en", "jp"}) {
        SCOPED_TRACE(language);
        open({}, language);
        auto empty = rankPart<widgets::Text>(root(), "label_empty");
        ASSERT_TRUE(empty);
        EXPECT_TRUE(empty->isVisible());
        EXPECT_EQ(empty->getString(),
                  std::string(language) == "en" ? "no games yet" : "まだ記録がありません");
        EXPECT_TRUE(rankPart(root(), "img_empty")->isVisible());
        // With no rows the list is not created at all, so code that reads view->list must check it
        // first.
        EXPECT_FALSE(view->list);
        expectOnScreen(empty.get(), "the message");
        // Keeps hold of the panel, so its parent can be asked for even if the view lets go of it
        // on closing.
        auto backdrop = view->basepanel;
        tapWidget(*view, "btn_close");
        app.step(10);
        EXPECT_FALSE(backdrop->getParent()) << "closed";
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, RankingViewTest, ::testing::Values(960, 1136));
