// The quiet first space: standard output is pointed at /dev/null while the library greets us.
#include "engine/physics/Chipmunk.h"

#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace engine {

cpSpace* newQuietSpace() {
    static std::once_flag greeted;
    cpSpace* space = nullptr;
    std::call_once(greeted, [&] {
        std::fflush(stdout);
        int saved = dup(STDOUT_FILENO);
        int devnull = open("/dev/null", O_WRONLY);
        if (saved >= 0 && devnull >= 0) dup2(devnull, STDOUT_FILENO);
        space = cpSpaceNew();
        // The banner went through stdio's buffer: empty it into /dev/null before restoring.
        std::fflush(stdout);
        if (saved >= 0) {
            dup2(saved, STDOUT_FILENO);
            close(saved);
        }
        if (devnull >= 0) close(devnull);
    });
    return space ? space : cpSpaceNew();
}

} // namespace engine
