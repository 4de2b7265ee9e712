// The system fixture: a headless engine with the framework loaded, an in-memory preference store, a
// fixed calendar clock, and fresh game services (installed into the framework) for every test.
#pragma once

#include "common/Headless.h"
#include "common/RecordingSound.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Platform.h"
#include "native/Clock.h"
#include "native/JniHelperManager.h"
#include "native/PreferenceStore.h"
#include "src/PippaloServices.h"
#include "src/app/data/play.h"
#include "src/command/command.h"
#include "src/framework/GameServices.h"
#include "src/framework/GlobalEnum.h"
#include "src/framework/debug/debug.h"
#include "src/main.h"

#include <memory>

namespace testing_support {

/// A gtest fixture standing the framework up at a design height (960 unless a test says otherwise).
class SystemTest : public ::testing::Test {
  protected:
    static constexpr int64_t EPOCH = 1767225600; // 2026-01-01 00:00:00 UTC

    explicit SystemTest(int height = 960) : app(Backend::Software, height) {
        store = std::make_shared<native::MemoryPreferenceStore>();
        native::PreferenceStore::setInstance(store);
        sound = std::make_shared<RecordingSound>();
        native::SoundManager::setInstance(sound);
        native::Clock::getInstance().startAt(EPOCH);
        native::JniHelperManager::setInstance(nullptr);
        engine::clearTargetPlatformOverride();
        DEBUG_TAG = false;
        DEBUG_MEM = false;
        pippalo::loadFramework();
        engine::FileUtils::getInstance().addSearchPath("src");
        engine::FileUtils::getInstance().addSearchPath("res");
        play::resetInstance();
        commandService = std::make_unique<command>();
        Command = commandService.get();
        installGameServices();
    }
    ~SystemTest() override {
        Command = nullptr;
        GameServices::setInstance(nullptr);
        play::resetInstance();
        native::PreferenceStore::setInstance(nullptr);
        native::SoundManager::setInstance(nullptr);
        native::Clock::getInstance().useSystemClock();
        engine::clearTargetPlatformOverride();
        DEBUG_TAG = false;
        setConsoleSink({});
    }
    /// Makes the profile (reading the store as it stands now).
    play* player() { return play::getInstance(); }

    Headless app;
    std::shared_ptr<native::MemoryPreferenceStore> store;
    std::shared_ptr<RecordingSound> sound;
    std::unique_ptr<command> commandService;
};

} // namespace testing_support
