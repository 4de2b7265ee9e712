// The opener is started directly, without a shell, and reaped in the background.
#include "native/desktop/DesktopNoticeToolkit.h"

#include "engine/base/Log.h"
#include "native/NativeLog.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace native::desktop {

DesktopNoticeToolkit::DesktopNoticeToolkit(std::string opener) : opener_(std::move(opener)) {}

void DesktopNoticeToolkit::openUrl(const std::string& url, OpenFailed failed) {
    if (refuseAddress(url, failed)) return;
    // The caller hears of a failure on the game thread, never inside this call.
    auto fail = [failed](const std::string& why) { reportFailure(failed, why); };
    std::string prog = opener_;
    std::string arg = url;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // The opener gets standard input, output and error and nothing else of the game's open files
    // (its store, script, sounds, fonts, pipes, lock), whether they were opened close-on-exec or not.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    int rc = posix_spawnp(&pid, prog.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        engine::warn("openUrl: could not start " + prog + " for " + url + ": " + std::strerror(rc));
        fail("could not start " + prog + ": " + std::strerror(rc));
        return;
    }
    lastPid_ = int(pid);
    log("openUrl " + url);
    // The opener returns quickly; reap it without holding the game up. Only a live toolkit passes
    // its failure on: the game may be gone by the time a slow opener ends.
    std::weak_ptr<bool> alive = alive_;
    std::thread([pid, prog, url, fail, alive] {
        const auto started = std::chrono::steady_clock::now();
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
        if (std::chrono::steady_clock::now() - started > std::chrono::seconds(OPENER_GRACE)) return;
        const std::string why = WIFEXITED(status)
                                    ? prog + " exited with code " + std::to_string(WEXITSTATUS(status))
                                    : prog + " was ended by signal " + std::to_string(WTERMSIG(status));
        if (!alive.lock()) return;
        engine::warn("openUrl: " + why + " for " + url);
        fail(why);
    }).detach();
}

} // namespace native::desktop
