// The desktop sound service: switches persist in the store, silence while off, music replacing
// music, missing files (with and without an audio device), and playing what the engine preloaded.
#include "native/desktop/SdlSoundManager.h"

#include "common/ToneFile.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "native/NativeTestUtil.h"
#include "native/PreferenceStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>

using native::desktop::SdlSoundManager;
using testing_support::writeTone;

namespace {

// Drives the sound service with generated tone files and an in-memory preference store, and judges
// it by its reported state and counters. The switches live in the store, so another service object
// over the same store behaves like the next run of the game. Playback goes through the
// process-wide audio engine, which some tests also call directly to preload sounds or count
// decodes. Each test therefore starts with its own folder and store, and ends the engine before
// giving them up.
class SdlSoundManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The last argument 0 keeps a driver already chosen in the environment. The dummy driver
        // lets a device open on machines without sound hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        store_ = std::make_shared<native::MemoryPreferenceStore>();
        native::PreferenceStore::setInstance(store_);
        // The reset comes before the new root, which it could otherwise undo.
        engine::FileUtils::getInstance().reset();
        engine::FileUtils::getInstance().setResourceRoot(dir_.path());
        writeTone(dir_.file("a.wav"), 2.0);
        writeTone(dir_.file("b.wav"), 2.0);
        writeTone(dir_.file("fx.wav"), 0.1);
    }
    void TearDown() override {
        engine::AudioEngine::getInstance().end();
        native::PreferenceStore::setInstance(nullptr);
        engine::FileUtils::getInstance().reset();
    }
    native_test::TempDir dir_;
    std::shared_ptr<native::MemoryPreferenceStore> store_;
};

} // namespace

TEST_F(SdlSoundManagerTest, SwitchesPersistAcrossRunsUnderTheirOwnKeys) {
    {
        // False asks for no audio device, which the switches do not need.
        SdlSoundManager first(false);
        EXPECT_TRUE(first.getMusicState()); // a fresh store means on
        EXPECT_TRUE(first.getEffectState());
        first.setMusicState(false);
        EXPECT_FALSE(first.getMusicState());
        EXPECT_TRUE(first.getEffectState());
    }
    // Off is stored as "0". Changing one switch writes its own key alone, and reading the other's
    // default writes nothing.
    EXPECT_EQ(store_->getStringForKey(SdlSoundManager::MUSIC_KEY), "0");
    EXPECT_EQ(store_->getStringForKey(SdlSoundManager::EFFECT_KEY), "");
    {
        SdlSoundManager second(false);
        EXPECT_FALSE(second.getMusicState());
        EXPECT_TRUE(second.getEffectState());
        second.setEffectState(false);
        // Has to overwrite the stored "0", so this covers switching back on as well as off.
        second.setMusicState(true);
    }
    SdlSoundManager third(false);
    EXPECT_TRUE(third.getMusicState());
    EXPECT_FALSE(third.getEffectState());
}

// Runs both with the (dummy) audio device and without any device: the behaviour is the same.
TEST_F(SdlSoundManagerTest, MusicReplacesMusicAndEverythingIsSilentWhileSwitchedOff) {
    for (bool device : {true, false}) {
        SCOPED_TRACE(device ? "with a device" : "without a device");
        // Both switches are on again at the end of each pass, so the second service reads the same
        // settings from the shared store as the first.
        SdlSoundManager sound(device);
        ASSERT_EQ(sound.hasDevice(), device);
        sound.playMusic("a.wav", true);
        EXPECT_TRUE(sound.isMusicPlaying());
        sound.playMusic("b.wav", false);
        EXPECT_EQ(sound.getCurrentMusic(), "b.wav");
        EXPECT_FALSE(sound.isMusicLooping());
        EXPECT_TRUE(sound.isMusicPlaying());

        sound.playEffect("fx.wav");
        // Counts effects that really started, not requests: the one made while switched off leaves
        // it at 1, and the next one after switching on makes it 2.
        EXPECT_EQ(sound.getEffectsStarted(), 1);
        sound.setEffectState(false);
        sound.playEffect("fx.wav");
        EXPECT_EQ(sound.getEffectsStarted(), 1);
        sound.setEffectState(true);
        sound.playEffect("fx.wav");
        EXPECT_EQ(sound.getEffectsStarted(), 2);

        sound.playMusic("a.wav", true);
        sound.setMusicState(false);
        EXPECT_FALSE(sound.isMusicPlaying());
        sound.playMusic("b.wav", true); // asked for while off: remembered, not played
        EXPECT_FALSE(sound.isMusicPlaying());
        sound.setMusicState(true); // the music of the moment comes back
        EXPECT_TRUE(sound.isMusicPlaying());
        EXPECT_EQ(sound.getCurrentMusic(), "b.wav");

        sound.release();
        EXPECT_FALSE(sound.isMusicPlaying());
        // A call after release is harmless and starts nothing, so the count stays at 2.
        sound.playEffect("fx.wav");
        EXPECT_EQ(sound.getEffectsStarted(), 2);
    }
}

TEST_F(SdlSoundManagerTest, AMissingFileWarnsOnceAndNothingBreaks) {
    native_test::Warnings warnings;
    SdlSoundManager sound(true);
    // Each name is asked for three times but may warn once, so a sound missing during play does
    // not flood the log.
    for (int i = 0; i < 3; ++i) {
        sound.playEffect("res/sound/none.mp3");
        sound.playMusic("res/sound/gone.mp3", true);
    }
    // This file exists but cannot be decoded, which is a different failure from a missing one; it
    // too warns once for two plays.
    std::ofstream(dir_.file("broken.wav")) << "not a sound";
    sound.playEffect("broken.wav");
    sound.playEffect("broken.wav");
    EXPECT_EQ(warnings.count("none.mp3"), 1);
    EXPECT_EQ(warnings.count("gone.mp3"), 1);
    EXPECT_EQ(warnings.count("broken.wav"), 1);
    EXPECT_FALSE(sound.isMusicPlaying());
    EXPECT_EQ(sound.getEffectsStarted(), 0);
    // A good effect still plays after all the failures, and it is the first to be counted.
    sound.playEffect("fx.wav");
    EXPECT_EQ(sound.getEffectsStarted(), 1);
}

// Start-up preloads through the engine; the service then plays those very sounds on the engine's
// one device, and releasing it closes that device.
TEST_F(SdlSoundManagerTest, PlaysWhatTheEnginePreloadedWithoutDecodingAgain) {
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    // Preloading happens before the service exists, so the service must find these sounds in the
    // engine it shares.
    ASSERT_TRUE(audio.preloadEffect("fx.wav"));
    ASSERT_TRUE(audio.preloadMusic("a.wav"));
    // The later checks compare with this count, so they do not depend on how many decodes the
    // preloading took.
    const int preloaded = audio.getDecodeCount();

    SdlSoundManager sound(true);
    ASSERT_TRUE(sound.hasDevice());
    sound.playEffect("fx.wav");
    sound.playEffect("fx.wav");
    sound.playMusic("a.wav", true);
    EXPECT_EQ(sound.getEffectsStarted(), 2);
    EXPECT_EQ(audio.getCurrentMusic(), "a.wav") << "the engine plays the service's music";
    EXPECT_EQ(audio.getDecodeCount(), preloaded) << "preloaded sounds play from the cache";

    sound.playEffect("b.wav"); // not preloaded: decoded at its first play, cached for the next
    sound.playEffect("b.wav");
    // Two plays of b.wav add one decode: the first fills the cache and the second uses it.
    EXPECT_EQ(audio.getDecodeCount(), preloaded + 1);
    EXPECT_TRUE(audio.isEffectPreloaded("b.wav"));

    sound.pauseAll();
    EXPECT_TRUE(sound.isPaused());
    sound.resumeAll();
    EXPECT_FALSE(sound.isPaused());
    // Pausing keeps the music, so resuming continues it without another playMusic.
    EXPECT_TRUE(sound.isMusicPlaying());

    sound.release();
    EXPECT_FALSE(audio.isDeviceOpen()) << "release closes the one device";
    // Release also empties the engine's cache, so a preloaded effect would have to be loaded
    // again.
    EXPECT_FALSE(audio.isEffectPreloaded("fx.wav"));
    EXPECT_FALSE(sound.hasDevice());
}
