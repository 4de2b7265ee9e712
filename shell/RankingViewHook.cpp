// The view object must outlive its showing (its buttons hold it weakly), so the hook keeps the last
// one until the next opens or the hook goes.
#include "shell/RankingViewHook.h"

#include "native/desktop/DesktopRanking.h"
#include "src/ui/view/RankingView.h"

#include <memory>

namespace shell {

namespace {
std::shared_ptr<RankingView> g_rankingView;
} // namespace

void installRankingView() {
    native::desktop::setRankingViewHandler(
        [](const std::vector<native::desktop::LocalRanking::Entry>& entries) {
            std::vector<RankingView::Row> rows;
            for (const auto& e : entries)
                rows.push_back({e.score, e.time, e.newest});
            g_rankingView = std::make_shared<RankingView>(std::move(rows));
            g_rankingView->show();
        });
}

void removeRankingView() {
    native::desktop::setRankingViewHandler({});
    g_rankingView.reset();
}

} // namespace shell
