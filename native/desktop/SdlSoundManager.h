// The desktop sound service, playing through the engine's mixer; works (silently) without a device.
#pragma once

#include "native/SoundManager.h"

#include <string>

namespace native::desktop {

/// Music and effects through engine::AudioEngine, so a sound preloaded at start plays without being
/// decoded again. The two switches persist in the preference store under MUSIC_KEY and EFFECT_KEY
/// ("1" on, "0" off; absent means on). Turning music back on restarts the last looping music asked
/// for. A file that is missing or unreadable warns once and plays nothing.
class SdlSoundManager : public SoundManager {
  public:
    static constexpr const char* MUSIC_KEY = "SOUND_MUSIC_ON";
    static constexpr const char* EFFECT_KEY = "SOUND_EFFECT_ON";

    /// Reads the switches from the store; opens the engine's sound device when asked (and able).
    /// Without a device the service keeps its state and plays nothing.
    explicit SdlSoundManager(bool openDevice);
    ~SdlSoundManager() override;

    void playMusic(const std::string& path, bool loop) override;
    void playEffect(const std::string& path) override;
    void setMusicState(bool on) override;
    bool getMusicState() const override { return musicOn_; }
    void setEffectState(bool on) override;
    bool getEffectState() const override { return effectOn_; }

    /// Pauses everything that sounds (the window lost focus).
    void pauseAll();
    void resumeAll();
    /// Between pauseAll and resumeAll.
    bool isPaused() const { return paused_; }
    /// Stops all sound, frees the engine's sounds and closes the device; later calls play nothing.
    void release();

    /// True when the service plays through an open sound device.
    bool hasDevice() const;
    /// The music asked for last (played or not), and whether it loops.
    const std::string& getCurrentMusic() const { return musicPath_; }
    bool isMusicLooping() const { return musicLoop_; }
    /// True while music is sounding (or would be, without a device).
    bool isMusicPlaying() const;
    /// Effects started so far (not counting those skipped while effects were off).
    int getEffectsStarted() const { return effectsStarted_; }

  private:
    void startMusic();
    void stopMusic();

    bool device_ = false;
    bool released_ = false;
    bool musicOn_ = true, effectOn_ = true;
    std::string musicPath_;
    bool musicLoop_ = false;
    bool musicStarted_ = false;
    int effectsStarted_ = 0;
    bool paused_ = false;
};

} // namespace native::desktop
