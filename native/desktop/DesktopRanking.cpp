// Scores are dated by the game's calendar clock, so a headless run with a fixed clock stores the
// same ranking every time.
#include "native/desktop/DesktopRanking.h"

#include "native/Clock.h"
#include "native/NativeLog.h"

namespace native::desktop {

namespace {
RankingViewHandler& viewHandler() {
    static RankingViewHandler handler;
    return handler;
}
} // namespace

void setRankingViewHandler(RankingViewHandler handler) {
    viewHandler() = std::move(handler);
}

bool handleRankingCommand(const std::string& code, const std::string& value) {
    if (code != "JNI_SAVESCORE" && code != "JNI_SHOWRANK") return false;
    LocalRanking ranking(*PreferenceStore::getInstance());
    if (code == "JNI_SAVESCORE") {
        int place = ranking.add(value, Clock::getInstance().now());
        log("ranking: score " + value + (place ? " placed " + std::to_string(place) : " not placed"));
        return true;
    }
    std::vector<LocalRanking::Entry> entries = ranking.entries();
    if (const RankingViewHandler& show = viewHandler()) {
        show(entries);
        return true;
    }
    log("ranking: " + std::to_string(entries.size()) + " entries (no view installed)");
    for (size_t i = 0; i < entries.size(); ++i)
        log("  " + std::to_string(i + 1) + ". " + entries[i].score + " at " +
            std::to_string(entries[i].time));
    return true;
}

} // namespace native::desktop
