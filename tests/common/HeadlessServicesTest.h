// What the framework's and the game's fixtures share: a headless engine at a design height, an
// in-memory preference store, recorded sound, a fixed calendar clock, and debug mode off.
#pragma once

#include "common/Headless.h"
#include "common/RecordingSound.h"
#include "engine/base/Platform.h"
#include "native/Clock.h"
#include "native/JniHelperManager.h"
#include "native/PreferenceStore.h"
#include "src/framework/debug/debug.h"

#include <memory>

namespace testing_support {

/// A gtest fixture of the native side; the framework and the game stand up on top of it.
class HeadlessServicesTest : public ::testing::Test {
  protected:
    static constexpr int64_t EPOCH = 1767225600; // 2026-01-01 00:00:00 UTC

    explicit HeadlessServicesTest(int height) : app(Backend::Software, height) {
        store = std::make_shared<native::MemoryPreferenceStore>();
        native::PreferenceStore::setInstance(store);
        sound = std::make_shared<RecordingSound>();
        native::SoundManager::setInstance(sound);
        native::Clock::getInstance().startAt(EPOCH);
        native::JniHelperManager::setInstance(nullptr);
        engine::clearTargetPlatformOverride();
        DEBUG_TAG = false;
        DEBUG_MEM = false;
    }
    ~HeadlessServicesTest() override {
        native::PreferenceStore::setInstance(nullptr);
        native::SoundManager::setInstance(nullptr);
        native::Clock::getInstance().useSystemClock();
        engine::clearTargetPlatformOverride();
        DEBUG_TAG = false;
        setConsoleSink({});
    }

    Headless app;
    std::shared_ptr<native::MemoryPreferenceStore> store;
    std::shared_ptr<RecordingSound> sound;
};

} // namespace testing_support
