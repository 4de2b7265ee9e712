// Helpers of the native service tests: a temporary folder, warning capture, pumping the game loop
// until a worker's answer has arrived.
#pragma once

#include "engine/base/Log.h"
#include "engine/core/Director.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace native_test {

/// A fresh folder removed at the end of the test.
class TempDir {
  public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "pippalo-test-XXXXXX").string();
        path_ = mkdtemp(tmpl.data()) ? tmpl : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

/// Collects engine warnings while it lives.
class Warnings {
  public:
    Warnings() {
        engine::setWarningSink([this](const std::string& w) {
            std::lock_guard lock(m_);
            lines_.push_back(w);
        });
    }
    ~Warnings() { engine::setWarningSink({}); }
    std::vector<std::string> lines() const {
        std::lock_guard lock(m_);
        return lines_;
    }
    /// How many warnings contain the text.
    int count(const std::string& part) const {
        int n = 0;
        for (auto& l : lines())
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }

  private:
    mutable std::mutex m_;
    std::vector<std::string> lines_;
};

/// Runs game frames (1/60 s each) until the condition holds or `seconds` of real time passed.
inline bool pumpUntil(const std::function<bool()>& done, double seconds = 5) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        engine::Director::getInstance()->mainLoop(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/// Runs game frames for `seconds` of real time (to show that nothing more arrives).
inline void pumpFor(double seconds) {
    pumpUntil([] { return false; }, seconds);
}

} // namespace native_test
