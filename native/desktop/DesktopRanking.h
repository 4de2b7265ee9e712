// The desktop's native side of the ranking commands: JNI_SAVESCORE adds the score to the local
// ranking, JNI_SHOWRANK opens the ranking view that the shell installed.
#pragma once

#include "native/desktop/LocalRanking.h"

#include <functional>
#include <string>
#include <vector>

namespace native::desktop {

/// Shows the ranking, best first. The view belongs to the game, so the shell installs it.
using RankingViewHandler = std::function<void(const std::vector<LocalRanking::Entry>& entries)>;

/// Installs the handler that shows the ranking; an empty one makes JNI_SHOWRANK print the ranking.
void setRankingViewHandler(RankingViewHandler handler);

/// Handles a ranking command on the installed preference store; false for any other code.
bool handleRankingCommand(const std::string& code, const std::string& value);

} // namespace native::desktop
