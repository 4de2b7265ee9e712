// The app's sound service: background music, one-shot effects, and the two sound switches.
#pragma once

#include <memory>
#include <string>

namespace native {

/// Plays music and effects and honours the music and effect switches; callers never check them.
class SoundManager {
  public:
    virtual ~SoundManager() = default;
    /// The installed service (a silent null service while none is installed).
    static SoundManager* getInstance();
    /// Installs a service (the shell installs the desktop one, tests their own); null drops it.
    static void setInstance(std::shared_ptr<SoundManager> sound);

    /// Replaces the music playing with this file, looping when asked; silent while music is off.
    virtual void playMusic(const std::string& path, bool loop) = 0;
    /// Plays a one-shot effect over the music; silent while effects are off.
    virtual void playEffect(const std::string& path) = 0;
    /// Switches music on or off at once.
    virtual void setMusicState(bool on) = 0;
    /// True while music is on.
    virtual bool getMusicState() const = 0;
    /// Switches effects on or off.
    virtual void setEffectState(bool on) = 0;
    /// True while effects are on.
    virtual bool getEffectState() const = 0;
};

} // namespace native
