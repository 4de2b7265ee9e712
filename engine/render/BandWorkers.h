// A few threads that share the bands of one drawing job; the calling thread takes bands too.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class BandWorkers {
  public:
    /// `threads` counts the caller: 1 starts no thread at all.
    explicit BandWorkers(int threads);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    int threads() const { return int(workers_.size()) + 1; }
    /// Calls job(0) ... job(bands - 1), each exactly once, spread over the threads, and returns when
    /// every call has returned. The job must not throw.
    void run(int bands, const std::function<void(int)>& job);

  private:
    void work();
    void takeBands();

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(int)>* job_ = nullptr;
    int bands_ = 0;
    std::atomic<int> next_{0};
    int busy_ = 0;            ///< workers still taking bands of the current job
    uint64_t generation_ = 0; ///< counts jobs, so a worker knows a new one from the last
    bool stop_ = false;
};

} // namespace engine
