// Writing a whole file so that it is either there complete, on disk, or not written at all, with
// every failure (a full disk, a missing permission) reported instead of passing unnoticed.
#pragma once

#include <string>

namespace engine {

/// Replaces the file at `path` with the bytes: a fresh temporary file beside it is written, synced
/// and renamed over it, then the folder is synced. A link at `path` is followed (the file is written
/// at its target, in the target's folder, the link stays); something there that is not a regular file
/// (a folder, a device, a FIFO, a socket) is refused and left as it is. False with a reason in
/// `error` when any step fails; the old file is then untouched and no temporary is left.
bool writeFileReplacing(const std::string& path, const std::string& bytes, std::string& error);

/// How an exclusive creation ended.
enum class CreateResult { Created, Exists, Failed };
/// Creates `path` only if nothing is there (not even a dangling link) and writes the bytes, synced.
/// On Failed the half-written file is removed and `error` says why.
CreateResult createFileExclusively(const std::string& path, const std::string& bytes, std::string& error);

} // namespace engine
