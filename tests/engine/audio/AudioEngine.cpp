// Preloading and playing through the dummy sound driver; missing and broken files.
#include "engine/audio/AudioEngine.h"

#include "common/Headless.h"
#include "common/ToneFile.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace engine;

namespace {

// Writes a short tone and a text file posing as a sound into a temporary folder, then drives the
// one AudioEngine with them. Preloading decodes a sound into a cache, playing takes it from there
// or decodes it on demand, and the decode count tells the two apart. The fixture ends the engine
// before it deletes the files. As app is the first member, the headless app is built before the
// engine is fetched and is still there when the engine ends.
class AudioTest : public ::testing::Test {
  protected:
    AudioTest() {
        dir = std::filesystem::temp_directory_path() / ("audio_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        tone = (dir / "tone.wav").string();
        testing_support::writeTone(tone, 0.2f);
        broken = (dir / "broken.wav").string();
        std::ofstream(broken) << "this is not a sound";
    }
    ~AudioTest() override {
        AudioEngine::getInstance().end();
        std::filesystem::remove_all(dir);
    }

    testing_support::Headless app{testing_support::Backend::Null};
    AudioEngine& audio = AudioEngine::getInstance();
    std::filesystem::path dir;
    std::string tone, broken;
};

} // namespace

TEST_F(AudioTest, PreloadsAndPlaysMusicAndEffectsOnTheDummyDevice) {
    EXPECT_FALSE(audio.isDeviceOpen()) << "opened lazily";
    EXPECT_TRUE(audio.preloadEffect(tone));
    EXPECT_TRUE(audio.isDeviceOpen());
    EXPECT_TRUE(audio.isEffectPreloaded(tone));
    EXPECT_TRUE(audio.preloadMusic(tone));
    EXPECT_TRUE(audio.isMusicPreloaded(tone));
    EXPECT_TRUE(app.warnings().empty()) << app.warnings().front();

    // Taken after both preloads, so a decode during playing would show as a higher count.
    const int decodes = audio.getDecodeCount();
    int channel = audio.playEffect(tone);
    EXPECT_GE(channel, 0);
    EXPECT_TRUE(audio.playMusic(tone, true));
    EXPECT_EQ(audio.getDecodeCount(), decodes) << "preloaded sounds play from the cache";
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_EQ(audio.getCurrentMusic(), tone);
    audio.pauseAll();
    audio.resumeAll();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(audio.getCurrentMusic(), "");

    // Volumes are clamped to the range 0 to 1: 2 becomes 1 and -1 becomes 0.
    audio.setMusicVolume(2);
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 1);
    audio.setEffectsVolume(-1);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0);
    audio.setEffectsVolume(0.5f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.5f);

    // Takes the effect out of the cache, so the next play has to decode it once more, the + 1
    // below.
    audio.unloadEffect(tone);
    EXPECT_FALSE(audio.isEffectPreloaded(tone));
    EXPECT_GE(audio.playEffect(tone), 0) << "loaded again on demand";
    EXPECT_EQ(audio.getDecodeCount(), decodes + 1);
}

TEST_F(AudioTest, AMissingOrBrokenFileWarnsOnceAndFailsQuietlyAfter) {
    const std::string missing = "res/sound/no_such_sound.mp3";
    struct Case {
        std::string path;
        const char* what;
    };
    for (const Case& c : {Case{missing, "missing"}, Case{broken, "broken"}}) {
        SCOPED_TRACE(c.what);
        // The four calls on one path may add only one warning together: music and effects share
        // the knowledge that a file failed.
        size_t before = app.warnings().size();
        EXPECT_FALSE(audio.preloadMusic(c.path));
        EXPECT_FALSE(audio.preloadEffect(c.path));
        EXPECT_FALSE(audio.playMusic(c.path, true));
        // -1 stands for no channel, as 0 is a valid one.
        EXPECT_EQ(audio.playEffect(c.path), -1);
        ASSERT_EQ(app.warnings().size(), before + 1);
        EXPECT_NE(app.warnings().back().find(c.path), std::string::npos) << app.warnings().back();
    }
    EXPECT_FALSE(audio.isMusicPlaying());
    // Good files still work beside the bad ones.
    EXPECT_TRUE(audio.preloadEffect(tone));
}
