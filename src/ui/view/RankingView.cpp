// The rows are items of the framework's slowly filling list, so they come in one after another as the
// view pops in; the row art and the titles are the ranking atlas's.
#include "src/ui/view/RankingView.h"

#include "engine/widgets/ImageView.h"
#include "engine/widgets/Text.h"
#include "src/app/data/play.h"
#include "src/framework/display.h"
#include "src/framework/functions.h"
#include "src/framework/studio/TextFit.h"
#include "src/framework/studio/UILayerExtend.h"

using namespace engine;

namespace {
constexpr float RANK_ROW_W = 500;
constexpr float RANK_ROW_H = 56;
constexpr float RANK_ROW_GAP = 4;
// The score's right edge and the date's left edge, in the row.
constexpr float SCORE_RIGHT = 282;
constexpr float DATE_LEFT = 300;
// The stretchable middle is 52 x 16, leaving 24 on the left and right (24 + 52 + 24 = 100) and 20
// above and below (20 + 16 + 20 = 56). Those borders keep their shape when the plate is widened to
// 500.
const Rect RANK_ROW_INSETS(24, 20, 52, 16); // rank_row*.png are 100 x 56
constexpr Color4B RANK_CHOCO{0x5a, 0x2d, 0x1e, 255};
constexpr Color4B RANK_DATE{0x7a, 0x4a, 0x3a, 255};
constexpr const char* RANK_DIGITS_FONT = "DejaVu Sans:bold";

bool rankingEnglish() {
    return Player->language() == "en";
}

widgets::TextPtr rankText(const std::string& name, float size, Color4B colour, Vec2 pos, Vec2 anchor) {
    auto t = widgets::Text::create("", RANK_DIGITS_FONT, size);
    t->setName(name);
    t->setTextColor(colour);
    t->setAnchorPoint(anchor);
    t->setPosition(pos);
    return t;
}

/// One row: the place (a medal for the first three), the score, its date, the mark of the newest.
class RankingRowItem : public widgets::Layout, public slowListView::Item {
  public:
    // The list calls this once for a record. The parts must be built first, because setData writes
    // straight into them without null checks.
    static NodePtr create(const Value& record) {
        auto item = std::make_shared<RankingRowItem>();
        item->build();
        item->setData(record);
        return item;
    }

    // Sets each part's visibility both ways, so nothing of an earlier record stays on show if the
    // item is given another one.
    void setData(const Value& record) override {
        data = record;
        int place = record.value("place", 0);
        bool newest = record.value("newest", false);
        plate_->loadTexture(newest ? "rank_row_new.png" : "rank_row.png", widgets::TextureResType::Plist);
        plate_->setContentSize(Size(RANK_ROW_W, RANK_ROW_H));
        // Places 1 to 3 have medal art; a record without a place reads as 0 and falls back to the
        // number. Medal and number share the same spot in the row, so exactly one of them is
        // visible.
        bool medal = place >= 1 && place <= 3;
        medal_->setVisible(medal);
        if (medal)
            medal_->loadTexture("rank_medal_" + std::to_string(place) + ".png",
                                widgets::TextureResType::Plist);
        place_->setVisible(!medal);
        place_->setString(std::to_string(place));
        // A long score shrinks as every number of the game does, evenly, so its digits keep their shape.
        score_->setString(record.value("score", std::string()));
        // The score may reach from 82 (282 - 200) to 282, which keeps it clear of the medal
        // centred at 40.
        TextFit::fitBetween(*score_, SCORE_RIGHT - RankingView::SCORE_WIDTH, SCORE_RIGHT);
        date_->setString(record.value("date", std::string()));
        mark_->setVisible(newest);
        if (newest)
            mark_->loadTexture(record.value("english", false) ? "rank_new_en.png" : "rank_new_jp.png",
                               widgets::TextureResType::Plist);
    }

  private:
    // Runs once per item, as each call would add another full set of children. The image views
    // start without a texture; setData loads the art that the record needs.
    void build() {
        setContentSize(Size(RANK_ROW_W, RANK_ROW_H));
        plate_ = widgets::ImageView::create();
        plate_->setName("img_row");
        plate_->setScale9Enabled(true);
        plate_->setCapInsets(RANK_ROW_INSETS);
        plate_->setPosition(Vec2(RANK_ROW_W / 2, RANK_ROW_H / 2));
        addChild(plate_);
        medal_ = widgets::ImageView::create();
        medal_->setName("img_medal");
        medal_->setPosition(Vec2(40, RANK_ROW_H / 2));
        addChild(medal_, 1);
        place_ = rankText("label_place", 26, RANK_CHOCO, Vec2(40, RANK_ROW_H / 2), Vec2(0.5f, 0.5f));
        addChild(place_, 1);
        // Anchored at its right edge, so scores of different lengths line up on their last digit
        // and grow to the left.
        score_ = rankText("label_score", 28, RANK_CHOCO, Vec2(SCORE_RIGHT, RANK_ROW_H / 2), Vec2(1, 0.5f));
        score_->enableOutline(Color4B{255, 255, 255, 255}, 2.5f);
        addChild(score_, 1);
        date_ = rankText("label_date", 18, RANK_DATE, Vec2(DATE_LEFT, RANK_ROW_H / 2), Vec2(0, 0.5f));
        addChild(date_, 1);
        mark_ = widgets::ImageView::create();
        mark_->setName("img_new");
        mark_->setPosition(Vec2(458, RANK_ROW_H / 2));
        addChild(mark_, 2);
    }

    widgets::ImageViewPtr plate_, medal_, mark_;
    widgets::TextPtr place_, score_, date_;
};
} // namespace

std::string RankingView::dateText(int64_t time) {
    // Ten characters hold a four-digit year, two-digit month and day, and the two separators, so
    // the time of day is cut off.
    return dataTimeFormat(double(time)).substr(0, 10); // the day of the framework's date and time
}

std::string RankingView::emptyText(const std::string& language) {
    return language == "en" ? "no games yet" : "まだ記録がありません";
}

// The atlas comes first because the title and the rows take their images from its frames. An empty
// ranking stops after showing its text and trophy; otherwise each row becomes a record, and the
// list turns the records into items through RankingRowItem::create.
void RankingView::init() {
    auto& frames = display::getFrameCache();
    // One frame of the atlas stands for all of it: if it is cached, the file is not loaded again.
    if (!frames.getSpriteFrameByName("rank_row.png")) frames.addSpriteFramesWithFile(ATLAS);
    widgets::WidgetPtr panel = addPanel("Ranking_Panel");
    if (!panel) return;
    Node* root = panel.get();
    // The button's listener holds the view weakly; a strong reference there could keep the view
    // alive through its own child.
    std::weak_ptr<RankingView> self = weakSelf<RankingView>();
    onTouchEnded(root, "btn_close", [self] {
        if (auto view = self.lock()) view->close();
    });
    bool english = rankingEnglish();
    if (auto title = UILayerExtend::getChildAs<widgets::ImageView>(root, "img_title"))
        title->loadTexture(english ? "rank_title_en.png" : "rank_title_jp.png",
                           widgets::TextureResType::Plist);
    if (auto empty = UILayerExtend::getChildAs<widgets::Text>(root, "label_empty")) {
        empty->setString(emptyText(english ? "en" : "jp"));
        empty->setVisible(rows.empty());
    }
    if (auto trophy = UILayerExtend::getChild(root, "img_empty")) trophy->setVisible(rows.empty());
    // Cleared before the early return below, so an empty ranking, or a panel without a list area,
    // does not keep the list of an earlier showing.
    list = nullptr;
    widgets::WidgetPtr area = UILayerExtend::getChild(root, "panel_list");
    if (!area || rows.empty()) return;

    list = slowListView::create(&RankingRowItem::create);
    list->setName("list_ranking");
    list->setDirection(widgets::ScrollView::Direction::Vertical);
    list->setContentSize(area->getContentSize());
    list->setItemsMargin(RANK_ROW_GAP);
    list->setBounceEnabled(true);
    area->addChild(list);
    Value records = Value::array();
    // Places come from the position alone, rows[0] being place 1, so the rows must already be
    // sorted best first; nothing here sorts them. The language flag travels in each record because
    // the record is all that a row item receives.
    for (size_t i = 0; i < rows.size(); ++i)
        records.push_back({{"place", int(i + 1)},
                           {"score", rows[i].score},
                           {"date", dateText(rows[i].time)},
                           {"newest", rows[i].newest},
                           {"english", english}});
    list->setData(records);
}

void RankingView::onExit() {}
