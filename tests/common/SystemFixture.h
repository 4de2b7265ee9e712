// The system fixture: a headless engine with the framework loaded, an in-memory preference store, a
// fixed calendar clock, and fresh game services (installed into the framework) for every test.
#pragma once

#include "common/HeadlessServicesTest.h"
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
class SystemTest : public HeadlessServicesTest {
  protected:
    explicit SystemTest(int height = 960) : HeadlessServicesTest(height) {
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
    }
    /// Makes the profile (reading the store as it stands now).
    play* player() { return play::getInstance(); }

    std::unique_ptr<command> commandService;
};

} // namespace testing_support
