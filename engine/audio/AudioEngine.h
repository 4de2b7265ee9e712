// The engine's audio facility: music and sound effects on SDL_mixer, preloaded and cached by path.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

/// One per process, and the only owner of the mixer: the sound service plays through it, so what is
/// preloaded here is what plays. The sound device opens at the first preload or play; without a
/// device (or with SDL_AUDIODRIVER=dummy) everything still works, silently. Files are found through FileUtils
/// and cached by the path given; a file that is missing or cannot be decoded warns once and later
/// calls with it fail quietly.
class AudioEngine {
  public:
    static AudioEngine& getInstance();
    /// The engine if it exists: null before its first use and once it is destroyed at exit, so that
    /// a service released after it does not touch it.
    static AudioEngine* existing();

    /// Decodes a music file into the cache; true when it is ready to play.
    bool preloadMusic(const std::string& path);
    /// Decodes a sound effect into the cache; true when it is ready to play.
    bool preloadEffect(const std::string& path);
    bool isMusicPreloaded(const std::string& path) const { return music_.count(path) > 0; }
    bool isEffectPreloaded(const std::string& path) const { return effects_.count(path) > 0; }

    /// Plays music (preloading it when needed), replacing the music that plays; loop repeats it forever.
    bool playMusic(const std::string& path, bool loop);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    /// True while music plays (also while it is paused).
    bool isMusicPlaying() const;
    /// The path of the music last started, empty after stopMusic.
    const std::string& getCurrentMusic() const { return currentMusic_; }

    /// Plays an effect (preloading it when needed); returns its channel, or -1 when it cannot play.
    int playEffect(const std::string& path, bool loop = false);
    void stopEffect(int channel);
    void stopAllEffects();
    /// Frees a cached effect (stopping it where it plays).
    void unloadEffect(const std::string& path);

    /// Volumes from 0 to 1.
    void setMusicVolume(float v);
    float getMusicVolume() const { return musicVolume_; }
    void setEffectsVolume(float v);
    float getEffectsVolume() const { return effectsVolume_; }

    /// Pauses and resumes the music and every effect.
    void pauseAll();
    void resumeAll();

    /// Opens the sound device now rather than at the first use; false (having warned once) when
    /// there is none.
    bool openDevice();
    /// True once the sound device is open.
    bool isDeviceOpen() const { return open_; }
    /// The full path of a sound file, or empty (warning once) when it is not there.
    std::string locate(const std::string& path);
    /// Files decoded so far (music and effects, failed attempts included): a cached sound plays
    /// without adding to it.
    int getDecodeCount() const { return decodes_; }
    /// Stops everything, frees the cache and closes the device (it reopens on the next use).
    void end();

  private:
    AudioEngine();
    ~AudioEngine();

    std::unordered_map<std::string, _Mix_Music*> music_;
    std::unordered_map<std::string, Mix_Chunk*> effects_;
    std::unordered_set<std::string> failed_;
    std::string currentMusic_;
    float musicVolume_ = 1, effectsVolume_ = 1;
    bool open_ = false, deviceFailed_ = false;
    int decodes_ = 0;
};

} // namespace engine
