// The opener is started directly, without a shell, and reaped in the background.
#include "native/desktop/DesktopNoticeToolkit.h"

#include "engine/base/Log.h"
#include "native/HttpUtils.h"
#include "native/NativeLog.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

extern char** environ;

namespace native::desktop {

DesktopNoticeToolkit::DesktopNoticeToolkit(std::string opener) : opener_(std::move(opener)) {}

void DesktopNoticeToolkit::openUrl(const std::string& url) {
    if (!HttpUtils::isHttpUrl(url)) {
        engine::warn("openUrl refused: only http and https addresses are opened, not \"" + url + "\"");
        return;
    }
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
        return;
    }
    lastPid_ = int(pid);
    log("openUrl " + url);
    // The opener returns quickly; reap it without holding the game up.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

} // namespace native::desktop
