// A stand-in for a full disk that needs no root: while it lives no file of this process can grow past
// a few bytes (RLIMIT_FSIZE, with SIGXFSZ ignored, so writes fail with EFBIG instead).
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace testing_support {

/// Files may not grow past `bytes` while it lives; restores the old limit after.
class FullDisk {
  public:
    explicit FullDisk(rlim_t bytes = 16) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit tiny{bytes, old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    rlimit old_{};
    sighandler_t oldHandler_;
};

} // namespace testing_support
