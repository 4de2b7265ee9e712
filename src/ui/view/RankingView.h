// The ranking pop-up of the desktop build: the best scores of this data folder with their dates, best
// first, the newest one marked; "no games yet" while there are none.
#pragma once

#include "src/framework/mComponent/baseShowView.h"
#include "src/framework/mComponent/slowListView.h"

#include <cstdint>
#include <string>
#include <vector>

/// Shown over the title when the ranking button asks the desktop's native side for the ranking.
class RankingView : public baseShowView {
  public:
    /// The atlas of the ranking's art, loaded on first use.
    static constexpr const char* ATLAS = "res/images/ranking.plist";
    /// Width the score of a row may take; a longer score is drawn smaller.
    static constexpr float SCORE_WIDTH = 200;

    /// One line of the ranking.
    struct Row {
        std::string score;   ///< the score as text
        int64_t time = 0;    ///< when it was made, whole seconds since 1970
        bool newest = false; ///< the score made last
    };

    /// A view of these rows, best first.
    explicit RankingView(std::vector<Row> rows) : rows(std::move(rows)) {}

    /// Loads "Ranking_Panel", picks the title and texts for the player's language and fills the list.
    void init() override;
    /// Empty on purpose: the base's version writes a console line that no game view writes.
    void onExit() override;
    const char* className() const override { return "RankingView"; }

    /// The date of a score in local time, as the rows show it ("2026-12-24").
    static std::string dateText(int64_t time);
    /// The text of an empty ranking: "no games yet" in English, its Japanese otherwise.
    static std::string emptyText(const std::string& language);

    /// The rows shown, best first.
    std::vector<Row> rows;
    /// The list of the current showing (null before the first and for an empty ranking).
    slowListViewPtr list;
};
