// The temporary data folders replays play in: one made for each replay and removed after it, and
// folders left by a replay that was killed removed by the next one.
#pragma once

#include <string>

namespace shell {

/// The name every replay folder starts with, in the temporary folder.
inline constexpr const char* REPLAY_FOLDER_PREFIX = "pippalo-replay-";

/// Makes a fresh folder of this user's own in `tempDir`; its path, or empty with `error` set.
std::string makeReplayFolder(const std::string& tempDir, std::string& error);

/// Removes this user's replay folders in `tempDir` whose replay has gone: their lock is free, or
/// (killed before it took the lock) they have none and are older than `lockless` seconds. A folder
/// whose lock is held is in use and stays. Returns how many were removed.
int removeAbandonedReplayFolders(const std::string& tempDir, double lockless = 60);

} // namespace shell
