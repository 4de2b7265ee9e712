// Running a piece of a benchmark in a child process of its own, so that its peak memory and its
// allocations are its own and not what earlier runs left in this process.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

/// Runs `work` in a forked child and returns the text it produced (empty when the child failed);
/// `usage`, when given, gets the child's resource use.
inline std::string runInChild(const std::function<std::string()>& work, rusage* usage = nullptr) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string msg = work();
        ssize_t n = write(fds[1], msg.data(), msg.size());
        _exit(n == ssize_t(msg.size()) ? 0 : 1);
    }
    close(fds[1]);
    std::string text;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        text.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    rusage own{};
    if (pid > 0) wait4(pid, &status, 0, &own);
    if (usage) *usage = own;
    return pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : std::string();
}
