// Lets the desktop's native side open the game's ranking view: native/ cannot reach the game, so the
// shell installs the view as the ranking's handler.
#pragma once

namespace shell {

/// From now on JNI_SHOWRANK on the desktop opens a RankingView over the running scene.
void installRankingView();
/// Takes the handler away and lets go of the last view.
void removeRankingView();

} // namespace shell
