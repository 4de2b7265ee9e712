// The band workers sleep between jobs; a job wakes them all, and each takes the next band left
// until none is, so a band that costs more than the others does not hold the rest up.
#include "engine/render/BandWorkers.h"

namespace engine {

BandWorkers::BandWorkers(int threads) {
    for (int i = 1; i < threads; ++i)
        workers_.emplace_back([this] { work(); });
}

BandWorkers::~BandWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : workers_)
        t.join();
}

void BandWorkers::takeBands() {
    for (int b; (b = next_.fetch_add(1, std::memory_order_relaxed)) < bands_;)
        (*job_)(b);
}

void BandWorkers::run(int bands, const std::function<void(int)>& job) {
    if (bands <= 0) return;
    if (workers_.empty() || bands == 1) {
        for (int b = 0; b < bands; ++b)
            job(b);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = &job;
        bands_ = bands;
        next_.store(0, std::memory_order_relaxed);
        busy_ = int(workers_.size());
        ++generation_;
    }
    wake_.notify_all();
    takeBands();
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return busy_ == 0; });
    job_ = nullptr;
}

void BandWorkers::work() {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
        }
        takeBands();
        std::lock_guard<std::mutex> lock(mutex_);
        if (--busy_ == 0) done_.notify_one();
    }
}

} // namespace engine
