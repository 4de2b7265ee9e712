// A sound service for tests: plays nothing, remembers every call, honours the two switches.
#pragma once

#include "native/SoundManager.h"

#include <string>
#include <vector>

namespace testing_support {

/// Records music and effects in the order asked, the way the real service would play them.
class RecordingSound : public native::SoundManager {
  public:
    struct Music {
        std::string path;
        bool loop;
    };
    std::vector<Music> music;         ///< every playMusic call
    std::vector<std::string> effects; ///< every effect asked while effects were on
    bool musicOn = true, effectOn = true;

    void playMusic(const std::string& path, bool loop) override { music.push_back({path, loop}); }
    void playEffect(const std::string& path) override {
        if (effectOn) effects.push_back(path);
    }
    void setMusicState(bool on) override { musicOn = on; }
    bool getMusicState() const override { return musicOn; }
    void setEffectState(bool on) override { effectOn = on; }
    bool getEffectState() const override { return effectOn; }
};

/// A sound service whose music switch does not move (a device that refuses the change).
struct StuckMusic : RecordingSound {
    void setMusicState(bool) override {}
};

} // namespace testing_support
